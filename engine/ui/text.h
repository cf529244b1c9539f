#pragma once
// A UI text: rich text laid out in the element's rectangle with the game's font. The
// layout is cached and redone only when the text, its style or the rectangle changes.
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

    // The layout of the last draw (in pixels of the screen, box origin top left).
    const TextLayout& layout() const { return layout_; }
    // The size best fit settled on, in canvas units.
    float shownSize() const;
    // Lines and width in canvas units for a box, without drawing (tests, auto-size).
    Vec2 preferredSize(float boxWidth);

  private:
    TextStyle styleFor(float pixelsPerUnit) const;
    void relayout(Vec2 boxPixels, float pixelsPerUnit);

    TextLayout layout_;
    // What the cached layout was made from.
    std::string laidText_;
    TextStyle laidStyle_{};
    Vec2 laidBox_{-1, -1};
    float laidScale_ = 0;
};

} // namespace eng
