#pragma once
// A UI image: a sprite (or, with none, a plain colour) drawn simply, 9-sliced, or filled
// (a horizontal or vertical bar, or a radial 360 degree sweep) to fillAmount.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

class UIImage : public GraphicOf<UIImage> {
  public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;      // 0..1
    bool fillClockwise = true; // radial
    bool preserveAspect = false;
    // Sliced: stretch the centre (true) or leave it out (a frame only).
    bool fillCenter = true;
    // Filled bars of a 9-sliced sprite: the filled part is drawn 9-sliced (a rounded bar
    // that grows) instead of cropping the sprite.
    bool slicedFill = false;

    void populate(const DrawContext& ctx) override;

    // The drawn area for preserveAspect: the sprite's shape fitted and centred in rect.
    Rect aspectRect(const Rect& rect) const;
};

// Geometry helpers shared with other graphics (tested on their own).
void emitSliced(const DrawContext& ctx, const Rect& r, const Sprite& s, const Color& c, bool fillCenter);
void emitRadialFill(const DrawContext& ctx, const Rect& r, Vec4 uv, float amount, FillOrigin origin,
                    bool clockwise, const Color& c, const Image* image);

} // namespace eng
