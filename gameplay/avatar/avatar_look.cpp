/*
 * Maps skin and outfit ids to their looks, and reads such ids back out of asset paths. Both tables
 * are indexed by id, so the row order is the numbering: a row inserted in the middle would shift
 * every later id, and new rows belong at the end together with a larger count. Lookups wrap
 * instead of failing, so any id yields some look, while path parsing reports a missing number as
 * an empty result.
 */
#include "gameplay/avatar/avatar_look.h"

#include <charconv>
#include <string>

namespace Quorrel {

namespace {
using eng::Color;
using H = HairStyle;

// One row per skin id, in table order. Skin tones run from light to deep; every suit is a
// saturated colour that reads on sand and concrete.
const SkinLook kSkins[kSkinLooks] = {
    /* 0 Sprinter  */ {Color::rgb(0xf1c9a5), Color::rgb(0x3b2a20), Color::rgb(0xe8363d), Color::rgb(0xffffff),
                       Color::rgb(0xf4f4f4), H::Spiky, 0.95f},
    /* 1 Boxer     */
    {Color::rgb(0x9a6440), Color::rgb(0x1c1410), Color::rgb(0x2456d6), Color::rgb(0xffcf33),
     Color::rgb(0x222631), H::Helmet, 1.15f},
    /* 2 Dancer    */
    {Color::rgb(0xe9b48c), Color::rgb(0x8a3b1c), Color::rgb(0xff5fa8), Color::rgb(0xfff0f6),
     Color::rgb(0xffffff), H::Bun, 0.92f},
    /* 3 Chef      */
    {Color::rgb(0xf3d2b3), Color::rgb(0x5a3a22), Color::rgb(0xf2f2ee), Color::rgb(0xe8363d),
     Color::rgb(0x30323a), H::ChefHat, 1.08f},
    /* 4 Robot     */
    {Color::rgb(0xb9c3cf), Color::rgb(0x4a5563), Color::rgb(0x7a8799), Color::rgb(0x35e0ff),
     Color::rgb(0x3b4250), H::Mohawk, 1.1f},
    /* 5 Pirate    */
    {Color::rgb(0xc98d62), Color::rgb(0x161210), Color::rgb(0x1f2a56), Color::rgb(0xe8363d),
     Color::rgb(0x3a2a1f), H::Bandana, 1.0f},
    /* 6 Astronaut */
    {Color::rgb(0xf0c8a8), Color::rgb(0x6b4a33), Color::rgb(0xf4f6fa), Color::rgb(0xff7a1a),
     Color::rgb(0xd7dbe3), H::Crop, 1.05f},
    /* 7 Ninja     */
    {Color::rgb(0xd9a27a), Color::rgb(0x111111), Color::rgb(0x2a2d36), Color::rgb(0xe8363d),
     Color::rgb(0x15161a), H::Bandana, 0.95f},
    /* 8 Clown     */
    {Color::rgb(0xf6dcc8), Color::rgb(0xff4d2e), Color::rgb(0xffcf33), Color::rgb(0x2bb3c0),
     Color::rgb(0xe8363d), H::Beanie, 1.0f},
    /* 9 Farmer    */
    {Color::rgb(0xd19a6e), Color::rgb(0xb8862f), Color::rgb(0x3f7fc4), Color::rgb(0xf0e1b0),
     Color::rgb(0x6b4a2a), H::Crop, 1.08f},
    /* 10 Surfer   */
    {Color::rgb(0xc78552), Color::rgb(0xf1d27a), Color::rgb(0x2bb3c0), Color::rgb(0xfff3a0),
     Color::rgb(0xffffff), H::Bob, 0.98f},
    /* 11 Knight   */
    {Color::rgb(0xe8bf9c), Color::rgb(0x4b2f1c), Color::rgb(0x8c96a8), Color::rgb(0xffcf33),
     Color::rgb(0x4a505c), H::Helmet, 1.12f},
    /* 12 Sky      */
    {Color::rgb(0xf2cfae), Color::rgb(0x2b1d16), Color::rgb(0x3aa0ff), Color::rgb(0xffffff),
     Color::rgb(0xffffff), H::Crop, 1.0f},
    /* 13 Classic  */
    {Color::rgb(0xe8b995), Color::rgb(0x1d1714), Color::rgb(0x1f9e7a), Color::rgb(0xffffff),
     Color::rgb(0xf4f4f4), H::Crop, 1.0f},
    /* 14 Sunny    */
    {Color::rgb(0xb9784c), Color::rgb(0x1a120d), Color::rgb(0xffb020), Color::rgb(0xffffff),
     Color::rgb(0xffffff), H::Spiky, 1.0f},
    /* 15 Mint     */
    {Color::rgb(0xf5d6bd), Color::rgb(0x7a4b2b), Color::rgb(0x5fd6a8), Color::rgb(0xffffff),
     Color::rgb(0xffffff), H::Beanie, 0.96f},
    /* 16 Coral    */
    {Color::rgb(0x8d5a3b), Color::rgb(0x0f0b09), Color::rgb(0xff6f61), Color::rgb(0xffffff),
     Color::rgb(0xf4f4f4), H::Bun, 0.95f},
    /* 17 Slate    */
    {Color::rgb(0xdcae88), Color::rgb(0x54504c), Color::rgb(0x5c6b7f), Color::rgb(0xffcf33),
     Color::rgb(0x2f333b), H::Mohawk, 1.05f},
    /* 18 Berry    */
    {Color::rgb(0xe2aa82), Color::rgb(0x2f1a12), Color::rgb(0x8e3bd6), Color::rgb(0xffd1f0),
     Color::rgb(0xffffff), H::Beanie, 1.0f},
    /* 19 Golden   */
    {Color::rgb(0xf0c7a0), Color::rgb(0x6a4a1a), Color::rgb(0xe6b422), Color::rgb(0xffffff),
     Color::rgb(0xfff3c4), H::Helmet, 1.05f},
    /* 20 Hunter   */
    {Color::rgb(0xc99068), Color::rgb(0x20160f), Color::rgb(0x39452f), Color::rgb(0xff7a1a),
     Color::rgb(0x272a22), H::Crop, 1.1f},
};

// The position is the outfit id: 0 is Plain and 5 is Camo.
const OutfitLook kOutfits[kOutfitLooks] = {
    {SuitPattern::Plain},  {SuitPattern::Stripes}, {SuitPattern::Dots},
    {SuitPattern::Checks}, {SuitPattern::Night},   {SuitPattern::Camo},
};

// Brings any id into 0..n-1, for n above zero. The remainder in C++ keeps the sign of id, so one %
// is not enough: with n = 21, -1 stays -1, becomes 20 after adding n, and the last % leaves it at
// 20. That last step also brings ids that were already in range back down: 5 becomes 26, then 5
// again.
int wrap(int32_t id, int n) {
    return ((id % n) + n) % n;
}

std::optional<int32_t> numberAfter(std::string_view path, std::string_view key) {
    // The last occurrence counts, so a folder with the same prefix does not win: "Skin_3/Skin_13"
    // gives 13. There is no second try with an earlier one if the text after the last is not a
    // number.
    const size_t at = path.rfind(key);
    if (at == std::string_view::npos) return std::nullopt;
    // In "Characters/Skin_13" the key is found at 11 and is 5 long, so parsing starts at 16. The
    // explicit end is needed because a string_view need not be null-terminated.
    const char* first = path.data() + at + key.size();
    const char* last = path.data() + path.size();
    int32_t value = 0;
    // Parsing stops at the first character that is not a digit, so "Skin_07_Red" gives 7. A
    // leading minus is accepted.
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Covers a path that ends right after the key, text that is not a number, and a number too
    // large for int32_t. An empty result keeps these apart from the valid id 0.
    if (ec != std::errc() || ptr == first) return std::nullopt;
    return value;
}
} // namespace

SkinLook skinLook(int32_t skinId) {
    // An id beyond the table reuses an earlier row: with 21 rows, 40 shows the look of 19.
    return kSkins[wrap(skinId, kSkinLooks)];
}
OutfitLook outfitLook(int32_t outfitId) {
    return kOutfits[wrap(outfitId, kOutfitLooks)];
}

// The id comes back as written, without a range check. The match is case-sensitive, and a hair
// part's name such as "Char_Hair_13" gives nothing.
std::optional<int32_t> skinIdFromPath(std::string_view path) {
    return numberAfter(path, "Skin_");
}
// Independent of the skin key: "Skin_13/Outfit_2" gives 2 here and 13 above.
std::optional<int32_t> outfitIdFromPath(std::string_view path) {
    return numberAfter(path, "Outfit_");
}

} // namespace Quorrel
