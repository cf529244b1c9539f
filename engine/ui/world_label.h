#pragma once
// A name tag over a 3D object: the UI system projects the object's position (plus an
// offset) through the camera each frame and draws the text there, over the scene and
// under the menus. Hidden when the point is behind the camera or off screen; a tag whose
// point is near an edge slides inward so the whole text stays readable.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/text/text_layout.h"

namespace eng {

class WorldLabel : public ComponentOf<WorldLabel> {
  public:
    std::string text;
    Vec3 offset{0, 2.2f, 0}; // metres above (around) the object's origin
    Vec2 pixelOffset{0, 0};  // canvas units on screen (y up)
    float fontSize = 40;     // canvas units at the UI system's label reference resolution
    bool richText = true;
    Color color{1, 1, 1, 1};
    float outlineWidth = 3; // canvas units
    Color outlineColor{0, 0, 0, 0.85f};
    bool keepOnScreen = true; // slide inside the screen's edges (by margin canvas units)
    float margin = 8;

    // From the last frame.
    bool visible() const { return visible_; }
    Vec2 screenPosition() const { return screen_; }
    float depth() const { return depth_; } // clip-space w: larger is farther

    static const std::vector<WorldLabel*>& enabledLabels();

    // --- used by the UI system
    // Projects; returns visibility. viewport: screen size in pixels.
    bool project(const Mat4& viewProjection, Vec2 screen);
    void draw(float pixelsPerUnit, DrawList2D& out);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    TextLayout layout_;
    std::string laidText_;
    float laidSize_ = -1;
    Color laidColor_{};
    bool visible_ = false;
    Vec2 screen_{0, 0};
    Vec2 screenSize_{0, 0};
    float depth_ = 0;
};

} // namespace eng
