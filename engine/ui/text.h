#pragma once
// A UI text: rich text laid out in the element's rectangle with the game's font. The
// layout is cached and redone only when the text, its style or the rectangle changes, or
// when the element's size on screen changes the font's baked copy or its proportions.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public GraphicOf<Text> {
  public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 40) : Text() {
        text = std::move(t);
        fontSize = size;
    }

    std::string text;
    float fontSize = 40; // canvas units per em
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10;
    float outlineWidth = 0; // canvas units; 0: none
    Color outlineColor{0, 0, 0, 1};
    const Font* font = nullptr; // null: the game's font

    void populate(const DrawContext& ctx) override;

    // The layout of the last draw (in pixels of the screen it was laid out for, box origin
    // top left; a draw at another scale scales it).
    const TextLayout& layout() const { return layout_; }
    // The size best fit settled on, in canvas units.
    float shownSize() const;
    // Lines and width in canvas units for a box, without drawing (tests, auto-size).
    Vec2 preferredSize(float boxWidth);

  private:
    TextStyle styleFor(float pixelsPerUnit) const;
    // Lays the text out for a rectangle (units) drawn at pixelScale (pixels per unit on x
    // and y), unless the cached layout scales to it.
    void relayout(Vec2 rect, Vec2 pixelScale);

    TextLayout layout_;
    // What the cached layout was made from.
    std::string laidText_;
    TextStyle laidStyle_{};
    Vec2 laidRect_{-1, -1}; // units
    Vec2 laidBox_{0, 0};    // pixels
    float laidScale_ = 0;   // pixels per unit, vertically
    float laidAspect_ = 1;  // horizontal over vertical pixels per unit
};

} // namespace eng
