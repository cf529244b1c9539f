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
    // A little past the edges still shows the part of the tag that is on screen.
    if (std::abs(ndc.x) > 1.3f || std::abs(ndc.y) > 1.3f || ndc.z > 1) return false;
    screen_ = {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
    screenWidth_ = screen.x;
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
        const float half = layout_.extent.x * 0.5f + outlineWidth * ppu;
        if (screenWidth_ > 2 * half) d.origin.x = std::clamp(d.origin.x, half, screenWidth_ - half);
    }
    d.outlineWidth = outlineWidth * ppu;
    d.outlineColor = outlineColor;
    emitText(layout_, d, out);
}

} // namespace eng
