/*
 * Assembles the popups' shared widgets from kit elements and runs their small animations. Frame
 * stacks a backdrop, a holder that pops in, and the panel that callers fill; Button and SwitchRow
 * build pressable objects and attach PressGrow to them. The animating components find their
 * targets by child name or on their own object, so the names given in the builders matter to them.
 * PopIn and PressGrow both write their object's scale on unscaled time, which is why the pop-in
 * sits on the holder and the press effect on each control.
 */
#include "ui/screens/popup_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Quorrel::PopupParts {

namespace {

using Kit::CornerFor;
using Kit::ImageOn;
using Kit::kLip;

eng::SceneObject* element(eng::SceneObject* parent, const std::string& name, const Place& p) {
    return Kit::Group(parent, name, p);
}

// The back-out ease: past the end and back.
float outBack(float t) {
    // At t = 0 the terms cancel to 0, and at t = 1 the result is exactly 1. In between it peaks at
    // about 1.1 near t = 0.58, which is the overshoot.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

} // namespace

eng::SceneObject* Button(eng::SceneObject* parent, const std::string& name, const Place& place,
                         const std::string& label, eng::Color color, bool withIcon, GameIcon icon) {
    const int radius = CornerFor(place.size, 44);
    eng::SceneObject* o = element(parent, name, place);
    ImageOn(o, eng::sprites::roundedRect(radius), Darker(color));
    eng::SceneObject* face = o->createChild("Face");
    face->add<eng::RectTransform>()->stretch({0, kLip}, {0, 0});
    eng::UIImage* faceImage = ImageOn(face, eng::sprites::roundedRect(radius), color);
    // The face lets presses through to the lip image on the outer object, where the Button sits;
    // the face is still the graphic the button tints.
    faceImage->raycastTarget = false;
    eng::SceneObject* shine = face->createChild("Shine");
    shine->add<eng::RectTransform>()->stretch({14, (place.size.y - kLip) * 0.5f}, {14, 8}); // insets, inward
    ImageOn(shine, eng::sprites::roundedRect(CornerFor({place.size.x, place.size.y * 0.5f}, radius - 8)),
            {1, 1, 1, 0.18f})
        ->raycastTarget = false;
    auto* b = o->add<eng::Button>();
    b->targetGraphic = faceImage;
    o->add<PressGrow>();
    const float h = place.size.y - kLip;
    const float iconSize = h * 0.56f;
    float textX = 0, textW = place.size.x - 40;
    if (withIcon) {
        // The icon starts 30 units in from the left edge, and the label gives up the icon's width
        // plus 10. With h = 100 the icon is 56 wide and ends at 86; the label narrows by 66 and
        // shifts right by 33, so it starts at 86 and still ends 20 short of the right edge.
        IconImage(face, "Icon", At(-place.size.x * 0.5f + 30 + iconSize * 0.5f, 0, iconSize, iconSize), icon);
        textX = (iconSize + 10) * 0.5f;
        textW -= iconSize + 10;
    }
    if (!label.empty())
        Caption(face, "Label", At(textX, 2, textW, h), label, std::min(64.0f, h * 0.48f), {1, 1, 1, 1}, 4,
                Darker(color, 0.5f));
    return o;
}

eng::SceneObject* RoundButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                              GameIcon icon, eng::Color color) {
    // The empty label makes Button skip its caption, leaving the face free for a centred icon.
    eng::SceneObject* o = Button(parent, name, place, "", color);
    const float s = std::min(place.size.x, place.size.y - kLip) * 0.54f;
    IconImage(FaceOf(o), "Icon", At(0, 0, s, s), icon);
    return o;
}

eng::SceneObject* Frame(eng::SceneObject* root, const FrameDef& def) {
    eng::SceneObject* shade = root->createChild("Shade");
    shade->add<eng::RectTransform>()->stretch();
    shade->add<eng::UIImage>()->color = Colors::Shade;
    eng::SceneObject* holder = element(root, "PanelHolder", At(0, def.offsetY, def.size.x, def.size.y));
    // The pop-in is on the holder, so shadow, panel, ribbon and close button scale together while
    // the backdrop stays at full size.
    holder->add<PopIn>();
    Picture(holder, "Shadow", At(0, -18, def.size.x + 60, def.size.y + 60), eng::sprites::softShadow(48, 30))
        ->raycastTarget = false;
    eng::SceneObject* panel = element(holder, "Panel", At(0, 0, def.size.x, def.size.y));
    ImageOn(panel, eng::sprites::roundedRect(48, 8, {1, 1, 1, 1}, Colors::Ink), Colors::Cream);
    if (!def.title.empty()) {
        const float w = def.size.x * 0.74f;
        eng::SceneObject* ribbon =
            element(panel, "Ribbon", {.anchor = {0.5f, 1}, .position = {0, 64}, .size = {w, 150}});
        const eng::Color tail = Darker(def.ribbon, 0.6f);
        // For a 900-wide panel the ribbon is 666 wide; each tail is centred 323 out and reaches
        // 383, so 50 units show past the band's end at 333.
        Rounded(ribbon, "TailLeft", At(-w * 0.5f + 10, -34, 120, 110), tail, 18);
        Rounded(ribbon, "TailRight", At(w * 0.5f - 10, -34, 120, 110), tail, 18);
        Rounded(ribbon, "Band", At(0, 0, w, 150), def.ribbon, 34);
        Caption(ribbon, "title", At(0, 4, w - 80, 130), def.title, 80, {1, 1, 1, 1}, 5,
                Darker(def.ribbon, 0.45f));
    }
    if (!def.closeName.empty())
        RoundButton(panel, def.closeName, {.anchor = {1, 1}, .position = {30, 30}, .size = {140, 140}},
                    GameIcon::Close, Colors::Red);
    return panel;
}

// The returned object is the switch, not the row, which is named name + "Row". The children "On",
// "Off" and "Knob" must keep their names, since ToggleSwitch looks them up.
eng::SceneObject* SwitchRow(eng::SceneObject* parent, const std::string& name, const std::string& label,
                            const eng::Sprite& icon, float y) {
    eng::SceneObject* row = Rounded(parent, name + "Row", At(0, y, 760, 160), {1, 1, 1, 1}, 40);
    row->get<eng::UIImage>()->raycastTarget = false;
    eng::SceneObject* badge = Rounded(row, "IconBadge", At(-290, 0, 110, 110), Colors::Blue, 55);
    badge->get<eng::UIImage>()->raycastTarget = false;
    Picture(badge, "Icon", At(0, 0, 72, 72), icon)->raycastTarget = false;
    Caption(row, "Label", At(-40, 0, 300, 100), label, 58, Colors::Ink)->alignment =
        eng::TextAnchor::MiddleLeft;
    // The switch: a pill, green with "ON" or grey with "OFF", and a white knob.
    eng::SceneObject* sw = element(row, name, At(250, 0, 200, 100));
    auto* track = ImageOn(sw, eng::sprites::roundedRect(49), Colors::Grey);
    eng::SceneObject* on = sw->createChild("On");
    on->add<eng::RectTransform>()->stretch();
    ImageOn(on, eng::sprites::roundedRect(49), Colors::Green)->raycastTarget = false;
    // Each word in the half the knob leaves free.
    Caption(on, "Label", At(-56, 0, 84, 70), "ON", 36, {1, 1, 1, 1});
    eng::SceneObject* off = sw->createChild("Off");
    off->add<eng::RectTransform>()->stretch();
    Caption(off, "Label", At(56, 0, 84, 70), "OFF", 34, {1, 1, 1, 1});
    // Starts at the off position, 29 units left of centre, half of kTravel.
    eng::SceneObject* knob = element(sw, "Knob", At(-ToggleSwitch::kTravel * 0.5f, 0, 84, 84));
    ImageOn(knob, eng::sprites::circle(128), {1, 1, 1, 1})->raycastTarget = false;
    auto* toggle = sw->add<eng::Toggle>();
    toggle->targetGraphic = track;
    sw->add<ToggleSwitch>();
    sw->add<PressGrow>();
    return sw;
}

// The toggle is read every frame instead of listened to, so a value set from code shows up as
// well. A missing toggle counts as off. The children are switched only when their state differs,
// and the knob jumps between -29 and 29.
void ToggleSwitch::onLateUpdate(float) {
    const eng::Toggle* t = object()->get<eng::Toggle>();
    const bool on = t && t->isOn();
    if (eng::SceneObject* o = object()->findChild("On"); o && o->activeSelf() != on) o->setActive(on);
    if (eng::SceneObject* o = object()->findChild("Off"); o && o->activeSelf() == on) o->setActive(!on);
    if (eng::SceneObject* k = object()->findChild("Knob"))
        if (auto* rt = k->get<eng::RectTransform>()) rt->anchoredPosition.x = (on ? 0.5f : -0.5f) * kTravel;
}

// Checks the object itself and then each parent. A disabled PopIn is skipped because it may have
// stopped partway with t_ below 1, which would otherwise count as running for good.
bool PopIn::AnyRunningAt(const eng::SceneObject& object) {
    for (const eng::SceneObject* o = &object; o; o = o->parent())
        if (const PopIn* p = o->get<PopIn>(); p && p->isActiveAndEnabled() && p->running()) return true;
    return false;
}

void PopIn::onEnable() {
    t_ = 0;
    object()->setLocalScale({0.01f, 0.01f, 1});
    Kit::TakePresses(*object(), false);
}

// Gives presses back when the object is turned off partway through; onUpdate would not get to do
// it.
void PopIn::onDisable() {
    Kit::TakePresses(*object(), true);
}

void PopIn::onUpdate(float) {
    if (t_ >= 1) return;
    // Clamped so the last step lands on exactly 1, where the scale is 1 too. At 60 frames a second
    // each frame adds about 0.048, so the pop-in takes about 21 frames. Presses come back once, as
    // later calls return at the top.
    t_ = std::min(1.0f, t_ + static_cast<float>(engine().time().unscaledDeltaTime) / kSeconds);
    const float s = std::max(0.01f, outBack(t_));
    object()->setLocalScale({s, s, 1});
    if (t_ >= 1) Kit::TakePresses(*object(), true);
}

void PressGrow::onPointerDown(const eng::PointerEvent&) {
    const auto* s = object()->get<eng::Selectable>();
    // A button that isn't interactable at the moment of the press doesn't grow.
    held_ = s && s->isInteractable();
}
void PressGrow::onPointerUp(const eng::PointerEvent&) {
    held_ = false;
}
// Resets everything at once, so a button hidden while held doesn't come back enlarged. The scale
// is set to 1, so another scale given to this object would be lost.
void PressGrow::onDisable() {
    held_ = false;
    k_ = 0;
    object()->setLocalScale({1, 1, 1});
}
void PressGrow::onUpdate(float) {
    const float target = held_ ? 1.0f : 0.0f;
    // The exact comparison works because the clamps below end on exactly 0 or 1; a button at rest
    // then leaves its scale alone.
    if (k_ == target) return;
    const float step = static_cast<float>(engine().time().unscaledDeltaTime) / 0.08f;
    // Growing or shrinking fully takes 0.08 seconds. A frame of 0.02 seconds moves k_ by 0.25, so
    // a fresh press goes to scale 1.03 on the way to 1.12.
    k_ = held_ ? std::min(1.0f, k_ + step) : std::max(0.0f, k_ - step);
    const float s = 1 + 0.12f * k_;
    object()->setLocalScale({s, s, 1});
}

} // namespace Quorrel::PopupParts
