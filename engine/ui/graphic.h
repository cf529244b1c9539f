#pragma once
// Something a canvas draws: a colour, whether it takes pointer hits, and geometry built in
// the element's rectangle. Image and Text are graphics; a screen may derive its own.
#include <memory>
#include <string>

#include "engine/core/draw2d.h"
#include "engine/core/object.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// What a graphic draws into, and how its units map to the screen.
struct DrawContext {
    DrawList2D& out;
    const glm::mat3& toScreen; // element units to pixels
    Rect rect;                 // the element's rectangle, element units
    float alpha;               // canvas groups' alpha
    Vec4 clip;                 // pixels
    Vec2 pixelScale;           // pixels per element unit (for crisp text and borders)

    // A quad given in element units (corners clockwise from the top left).
    void quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], const Color& c, const Image* image) const;
    void rect4(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& c, const Image* image) const;
};

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The drawn colour: color times the tint a button or toggle lays on it.
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    Color tint{1, 1, 1, 1}; // set by selectables; not authored

    virtual void populate(const DrawContext& ctx) = 0;
    // Whether a point inside the rectangle (element units) is a hit.
    virtual bool hitTest(Vec2 /*local*/, const Rect& /*rect*/) const { return true; }
};

template <typename T> class GraphicOf : public Graphic {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

} // namespace eng
