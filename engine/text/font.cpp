/*
 * Loads a TrueType font, rasterises a fixed set of characters at several sizes into one atlas, and
 * answers glyph and kerning queries from it. loadMemory() parses the font, keeps the wanted code
 * points it has, and takes the packed atlas from a store or builds and stores it. It then expands
 * the coverage to RGBA and turns the packed pixel metrics into em units. Position in codepoints_
 * ties everything together: index_, the packed records and the glyphs of each bake share it.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fmt/format.h>

#include "engine/core/bake_cache.h"
#include "engine/core/bake_pack.h"
#include "engine/core/bytes.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

struct Font::Impl {
    // info points into these bytes, so they must stay unchanged for as long as info is used, which
    // includes kerning().
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float emScale = 1; // font units to em
};

namespace {

// What the game writes: ASCII, Latin-1, typographic punctuation, a few symbols, and the
// box drawn for anything else.
constexpr char32_t kFallback = 0x25A1;
// Packed records, stored ones too, are matched to code points by position alone, so the order of
// this list matters. The ranges skip the control codes 127 to 159.
std::vector<char32_t> wantedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
                       0x2192, 0x2193, 0x2605, 0x2713, 0x2714, 0x2764, 0x25B6})
        cps.push_back(c);
    cps.push_back(kFallback);
    return cps;
}

// Packed atlases of earlier runs, by font and bake sizes.
BakePack& atlasPack() {
    static BakePack p("fonts", 1);
    return p;
}

// Everything needed to skip packing. The alpha has one byte per texel; its width is not kept,
// because decode() takes it from the FontDef.
struct PackedAtlas {
    int height = 0;
    std::vector<unsigned char> alpha;
    std::vector<std::vector<stbtt_packedchar>> glyphs; // per bake size, per code point
};

// Writes height, alpha, number of bake sizes, then one glyph array per size. decode() must read
// the same fields in the same order and types.
std::vector<uint8_t> encode(const PackedAtlas& a) {
    ByteWriter w;
    w.put(int32_t(a.height));
    w.putArray(std::span<const unsigned char>(a.alpha));
    w.put(uint64_t(a.glyphs.size()));
    for (const auto& g : a.glyphs)
        w.putArray(std::span<const stbtt_packedchar>(g));
    return std::move(w.bytes());
}

// Gives nullopt for anything that does not match the FontDef and code point count, and
// loadMemory() then packs afresh.
std::optional<PackedAtlas> decode(std::span<const uint8_t> bytes, const FontDef& def, size_t codepoints) {
    ByteReader r(bytes);
    PackedAtlas a;
    a.height = r.get<int32_t>();
    a.alpha = r.array<unsigned char>();
    // The stored count is only compared, not used as a size, so a damaged entry cannot cause a
    // huge allocation. A mismatch leaves glyphs empty, which fails the check below.
    a.glyphs.resize(r.get<uint64_t>() == def.bakeSizes.size() ? def.bakeSizes.size() : 0);
    for (auto& g : a.glyphs)
        g = r.array<stbtt_packedchar>();
    const bool fits =
        a.height > 0 && a.alpha.size() == size_t(def.atlasWidth) * size_t(a.height) && !a.glyphs.empty() &&
        std::all_of(a.glyphs.begin(), a.glyphs.end(), [&](const auto& g) { return g.size() == codepoints; });
    // Bytes left over count as a mismatch too, as does a read past the end.
    if (!r.ok() || !r.atEnd() || !fits) return std::nullopt;
    return a;
}

// Packs every code point at every bake size into an atlas as tall as it has to be.
std::optional<PackedAtlas> packAtlas(const std::vector<unsigned char>& ttf,
                                     const std::vector<char32_t>& codepoints, const FontDef& def) {
    // The ranges below keep pointers into this vector and into a.glyphs, so neither may be resized
    // before packing ends.
    std::vector<int> cpInts(codepoints.begin(), codepoints.end());
    PackedAtlas a;
    a.glyphs.assign(def.bakeSizes.size(), std::vector<stbtt_packedchar>(codepoints.size()));
    std::vector<stbtt_pack_range> ranges(def.bakeSizes.size());
    for (size_t b = 0; b < ranges.size(); ++b) {
        ranges[b] = {};
        // Makes stb read the size as pixels per em instead of ascent-to-descent height, in line
        // with the em scale used for the metrics.
        ranges[b].font_size = STBTT_POINT_SIZE(def.bakeSizes[b]);
        ranges[b].array_of_unicode_codepoints = cpInts.data();
        ranges[b].num_chars = static_cast<int>(cpInts.size());
        ranges[b].chardata_for_range = a.glyphs[b].data();
    }
    // Tries heights 256, 512 and so on up to 8192 and keeps the first that holds every glyph. Each
    // try starts from cleared alpha; if 8192 is still too small, the load fails.
    for (a.height = 256;; a.height *= 2) {
        if (a.height > 8192) return std::nullopt;
        a.alpha.assign(static_cast<size_t>(def.atlasWidth) * a.height, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, a.alpha.data(), def.atlasWidth, a.height, 0, def.padding, nullptr))
            return std::nullopt;
        const int ok =
            stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) return a;
    }
}

} // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Font& Font::defaultFont() {
    static Font font;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a missing file is tried and logged once; later calls return the
        // empty font.
        tried = true;
        font.loadFile(Resources::global().assetPath("Fonts/DejaVuSans-Bold", ".ttf"));
    }
    return font;
}

bool Font::loadFile(const std::string& path, const FontDef& def) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("Font '{}' cannot be opened; texts will not show", path);
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!loadMemory(std::move(bytes), def)) {
        log::error("Font '{}' is not a usable TrueType file", path);
        return false;
    }
    return true;
}

// Replaces whatever was loaded. bakes_ is emptied first and filled last, so a failed load leaves
// loaded() false. Glyph pointers handed out earlier become invalid.
bool Font::loadMemory(std::vector<unsigned char> ttf, const FontDef& def) {
    bakes_.clear();
    index_.clear();
    codepoints_.clear();
    impl_->ttf = std::move(ttf);
    Impl& im = *impl_;
    if (im.ttf.size() < 12 || def.bakeSizes.empty()) return false;
    const int offset = stbtt_GetFontOffsetForIndex(im.ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.info, im.ttf.data(), offset)) return false;
    im.emScale = stbtt_ScaleForMappingEmToPixels(&im.info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    ascent_ = asc * im.emScale;
    // stb gives the descent as a negative number below the baseline; -512 units in a font of 2048
    // per em becomes 0.25.
    descent_ = -desc * im.emScale;
    lineGap_ = gap * im.emScale;

    // Index 0 means the font lacks the character. The space is kept regardless, as its advance is
    // needed even with nothing to draw.
    for (char32_t cp : wantedCodepoints())
        if (cp == ' ' || stbtt_FindGlyphIndex(&im.info, static_cast<int>(cp)) != 0) codepoints_.push_back(cp);
    for (size_t i = 0; i < codepoints_.size(); ++i)
        index_[codepoints_[i]] = static_cast<int>(i);
    if (codepoints_.empty()) return false;
    // The box is preferred, then a question mark, then position 0, which is the space because it
    // is the first one kept.
    auto fb = index_.find(kFallback);
    if (fb == index_.end()) fb = index_.find(U'?');
    fallback_ = fb != index_.end() ? fb->second : 0;

    // The packing gives the same atlas every time: earlier runs kept it.
    std::string key = fmt::format("{:016x}/{}/{}", BakeCache::checksum(im.ttf), def.atlasWidth, def.padding);
    // The key holds all bake sizes along with the font checksum, width and padding, so changing
    // any of them looks up a different entry.
    for (float size : def.bakeSizes)
        key += fmt::format("/{}", size);
    std::optional<PackedAtlas> packedAtlas;
    if (const auto stored = atlasPack().find(key)) packedAtlas = decode(*stored, def, codepoints_.size());
    // Reached when nothing is stored or decode() refused the entry; the fresh atlas is stored for
    // the next run.
    if (!packedAtlas) {
        packedAtlas = packAtlas(im.ttf, codepoints_, def);
        if (!packedAtlas) return false;
        atlasPack().add(key, encode(*packedAtlas));
    }
    const int height = packedAtlas->height;
    const std::vector<unsigned char>& alpha = packedAtlas->alpha;
    const auto& packed = packedAtlas->glyphs;

    atlas_ = Image(def.atlasWidth, height);
    for (size_t p = 0; p < alpha.size(); ++p) {
        uint8_t* px = &atlas_.rgba[p * 4];
        // White under every texel, transparent ones included, so linear filtering at glyph edges
        // blends only alpha and adds no dark fringe.
        px[0] = px[1] = px[2] = 255;
        px[3] = alpha[p];
    }
    // Lets users of the image see new content: TexelCache::region(), for one, rebuilds its sums
    // when the version differs.
    ++atlas_.version;

    const float invW = 1.0f / def.atlasWidth, invH = 1.0f / height;
    for (size_t b = 0; b < def.bakeSizes.size(); ++b) {
        Bake bake{def.bakeSizes[b], {}};
        // Pixel metrics divided by the bake size become em units, so both copies share one scale:
        // an offset of 4 px at size 40 is 0.1 em.
        const float inv = 1.0f / def.bakeSizes[b];
        for (size_t i = 0; i < codepoints_.size(); ++i) {
            const stbtt_packedchar& pc = packed[b][i];
            Glyph g;
            g.offset0 = Vec2(pc.xoff, pc.yoff) * inv;
            g.offset1 = Vec2(pc.xoff2, pc.yoff2) * inv;
            g.uv0 = {pc.x0 * invW, pc.y0 * invH};
            g.uv1 = {pc.x1 * invW, pc.y1 * invH};
            g.advance = pc.xadvance * inv;
            g.index = stbtt_FindGlyphIndex(&im.info, static_cast<int>(codepoints_[i]));
            // A packed box without area, such as the space, has an advance but no quad.
            g.empty = pc.x1 <= pc.x0 || pc.y1 <= pc.y0;
            bake.glyphs.push_back(g);
        }
        bakes_.push_back(std::move(bake));
    }
    return true;
}

// With sizes 40 and 96 the limits are 50 and 120: 50 px uses the first copy, 51 px the second, and
// 200 px also the second. The sizes must be ascending. Without bakes it returns -1, so glyph()
// checks for that first.
int Font::bakeFor(float pixelSize) const {
    // The smallest copy at least 1.25 times smaller than asked for would blur when
    // magnified; take the first copy big enough, or the largest.
    for (size_t b = 0; b < bakes_.size(); ++b)
        if (bakes_[b].size * 1.25f >= pixelSize) return static_cast<int>(b);
    return static_cast<int>(bakes_.size()) - 1;
}

// The pointer leads into bakes_ and holds until the next load.
const Glyph* Font::glyph(char32_t cp, float pixelSize) const {
    if (bakes_.empty()) return nullptr;
    const Bake& bake = bakes_[bakeFor(pixelSize)];
    auto it = index_.find(cp);
    return &bake.glyphs[it != index_.end() ? it->second : fallback_];
}

// Uses only the font's own glyph indices, so the two glyphs may come from different bakes but must
// belong to this font. The result is in em, to be multiplied by the text size.
float Font::kerning(const Glyph& left, const Glyph& right) const {
    if (bakes_.empty()) return 0;
    return stbtt_GetGlyphKernAdvance(&impl_->info, left.index, right.index) * impl_->emScale;
}

} // namespace eng
