#pragma once
// How each skin and outfit looks: the colours and hair style a skin id stands for, and
// the tracksuit pattern an outfit id stands for. The skin table names resources
// ("Characters/Skin_13", "Skins/Skin_13/Outfit_2"); these looks are what those names
// are drawn from.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace Quorrel {

enum class HairStyle : uint8_t {
    Crop,   // short hair hugging the skull
    Spiky,  // a crop with a few spikes on top
    Bun,    // a crop with a round bun at the back
    Mohawk, // a tall ridge front to back
    Bob,    // fuller hair down to the jaw at the back
    // Headwear: drawn in the outfit's pattern when the skin wears the outfit on its head.
    Beanie,  // a knit cap with a pompom
    Helmet,  // a round helmet with a brim
    Bandana, // a tied cloth with a knot at the back
    ChefHat, // a tall puffed hat
};

struct SkinLook {
    eng::Color skin; // face and hands
    eng::Color hair; // hair, brows
    eng::Color suit; // tracksuit main colour (outfit 0)
    eng::Color trim; // cuffs, collar, side stripes
    eng::Color shoe;
    HairStyle hairStyle = HairStyle::Crop;
    float build = 1.0f; // torso width factor: 1 ordinary, above 1 broad
};

enum class SuitPattern : uint8_t { Plain, Stripes, Dots, Checks, Night, Camo };

struct OutfitLook {
    SuitPattern pattern = SuitPattern::Plain;
};

// The look of a skin id; ids outside the table's range wrap onto it (so a new skin row
// still gets a figure).
SkinLook skinLook(int32_t skinId);
OutfitLook outfitLook(int32_t outfitId);
// Number of distinct looks (skins 0..kSkinLooks-1, outfits 0..kOutfitLooks-1).
inline constexpr int kSkinLooks = 21;
inline constexpr int kOutfitLooks = 6;

// Reads the number after the last "Skin_" / "Outfit_" in a resource path
// ("Skins/Skin_13/Outfit_2" gives skin 13, outfit 2); nullopt when there is none.
std::optional<int32_t> skinIdFromPath(std::string_view path);
std::optional<int32_t> outfitIdFromPath(std::string_view path);

} // namespace Quorrel
