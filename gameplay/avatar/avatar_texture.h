#pragma once
// The figure's textures, drawn in code. Every part of a contestant samples one atlas per
// skin and outfit: the tracksuit pattern fills the left half, solid swatches (skin, hair,
// trim, shoes, ink, white) and the painted face fill the right. The bib plate with its
// three-digit number is a small texture of its own per number.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace Quorrel {

// A rectangle of a texture in uv units (v runs down from the top row).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    eng::Vec2 centre() const { return {(u0 + u1) * 0.5f, (v0 + v1) * 0.5f}; }
    // s, t in 0..1 across the rectangle.
    eng::Vec2 at(float s, float t) const { return {u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; }
};

namespace atlas {
inline constexpr int kSize = 256; // pixels per side
// Swatches are 32 px squares; uv lookups take their centres, so filtering never bleeds.
inline constexpr UvRect kPattern{0, 0, 0.5f, 1};
inline constexpr UvRect kTrim{0.5f, 0, 0.625f, 0.125f};
inline constexpr UvRect kSkin{0.625f, 0, 0.75f, 0.125f};
inline constexpr UvRect kHair{0.75f, 0, 0.875f, 0.125f};
inline constexpr UvRect kShoe{0.875f, 0, 1, 0.125f};
inline constexpr UvRect kInk{0.5f, 0.125f, 0.625f, 0.25f};
inline constexpr UvRect kWhite{0.625f, 0.125f, 0.75f, 0.25f};
inline constexpr UvRect kSole{0.75f, 0.125f, 0.875f, 0.25f};
inline constexpr UvRect kSuit{0.875f, 0.125f, 1, 0.25f}; // the pattern's base colour, solid
// The face, painted over skin: the head's front projects straight onto it.
inline constexpr UvRect kFace{0.5f, 0.5f, 1, 1};
} // namespace atlas

// The atlas of a skin in an outfit (ids wrap onto the looks).
std::shared_ptr<eng::Image> drawOutfitAtlas(int32_t skinId, int32_t outfitId);
// A white plate with a black three-digit number (number % 1000, zero padded).
std::shared_ptr<eng::Image> drawBibPlate(int32_t number);
// The colour of a texture at a uv point (nearest pixel): what a part shows there.
eng::Color sampleImage(const eng::Image& image, eng::Vec2 uv);

// Textures by resource path, drawn on first use. Atlases are kept for the run (a few per
// skin); bib plates only while a figure wears them, since every level deals new numbers.
class AvatarTextures {
  public:
    static AvatarTextures& global();
    // "Skins/Skin_13/Outfit_2" -> the atlas of skin 13 in outfit 2. A path without a
    // skin number is logged and gives skin 13's atlas; a missing outfit number gives 0.
    std::shared_ptr<eng::Image> get(const std::string& path);
    std::shared_ptr<eng::Image> atlasFor(int32_t skinId, int32_t outfitId);
    std::shared_ptr<eng::Image> bib(int32_t number);
    void clear();

  private:
    std::unordered_map<std::string, std::shared_ptr<eng::Image>> byPath_;
    std::unordered_map<int64_t, std::shared_ptr<eng::Image>> atlases_;
    std::unordered_map<int32_t, std::weak_ptr<eng::Image>> bibs_;
};

} // namespace Quorrel
