#include "engine/ui/world_label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/registry.h"

namespace eng {

const std::vector<WorldLabel*>& WorldLabel::enabledLabels() {
    return enabledList<WorldLabel>();
}
void WorldLabel::onEnable() {
    addEnabled(this);
}
void WorldLabel::onDisable() {
    removeEnabled(this);
    visible_ = false;
}

bool WorldLabel::project(const Mat4& vp, Vec2 screen) {
    const Vec4 clip = vp * Vec4(object()->position() + offset, 1.0f);
    visible_ = false;
    depth_ = clip.w;
    if (!(clip.w > 1e-4f) || text.empty()) return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    // A little past the edges the figure still shows, so its tag does too.
    const float reach = keepOnScreen ? 1.1f : 1.3f;
    if (std::abs(ndc.x) > reach || std::abs(ndc.y) > reach || ndc.z > 1) return false;
    screen_ = {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
    screenSize_ = screen;
    visible_ = true;
    return true;
}

void WorldLabel::draw(float ppu, DrawList2D& out) {
    if (!visible_) return;
    const float size = fontSize * ppu;
    if (laidText_ != text || laidSize_ != size || !(laidColor_ == color)) {
        laidText_ = text;
        laidSize_ = size;
        laidColor_ = color;
        TextStyle style;
        style.size = size;
        style.color = color;
        style.hAlign = HAlign::Center;
        style.vAlign = VAlign::Middle;
        style.wrap = false;
        style.richText = richText;
        // A zero box centred on the anchor: lines centre on it.
        layoutText(Font::defaultFont(), text, style, {0, 0}, layout_);
    }
    TextDraw d;
    d.origin = screen_ + Vec2(pixelOffset.x, -pixelOffset.y) * ppu;
    if (keepOnScreen) {
        // The laid-out block is centred on the origin; keep it and its outline inside.
        const Vec2 half = layout_.extent * 0.5f + Vec2(outlineWidth + margin) * ppu;
        for (int a = 0; a < 2; ++a)
            if (screenSize_[a] > 2 * half[a])
                d.origin[a] = std::clamp(d.origin[a], half[a], screenSize_[a] - half[a]);
    }
    d.outlineWidth = outlineWidth * ppu;
    d.outlineColor = outlineColor;
    emitText(layout_, d, out);
}

} // namespace eng
