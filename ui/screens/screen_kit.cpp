/*
 * Assembles the buttons, bars and popup panels of the screens from plain UI objects, and finds
 * those objects again by name. The builders hang new objects under the given parent and return a
 * raw pointer into that tree, while Popup returns an owned root. Screens then bind to the names
 * through Part, PartAs and OnClick. SetText and SetActive do nothing when their reference is
 * empty.
 */
#include "ui/screens/screen_kit.h"

#include <algorithm>

#include "ui/screens/ui_effects.h"

namespace Orvane::UI::Kit {

eng::SceneObject* Icon(eng::SceneObject* parent, const std::string& name, const Place& place,
                       Quorrel::GameIcon icon, eng::Color color) {
    eng::SceneObject* o = Group(parent, name, place);
    eng::UIImage* im = ImageOn(o, Quorrel::IconSprite(icon, 128), color);
    im->raycastTarget = false;
    im->preserveAspect = true;
    return o;
}

eng::SceneObject* ButtonObj(eng::SceneObject* parent, const std::string& name, const Place& place,
                            const std::string& label, eng::Color color) {
    const int radius = CornerFor(place.size, 44);
    eng::SceneObject* o = Group(parent, name, place);
    ImageOn(o, eng::sprites::roundedRect(radius), Darker(color));
    eng::SceneObject* face = Fill(o, "Face");
    // Raised by the lip, so 14 units of the darker shape behind stay visible at the bottom.
    face->get<eng::RectTransform>()->stretch({0, kLip}, {0, 0});
    eng::UIImage* faceImage = ImageOn(face, eng::sprites::roundedRect(radius), color);
    faceImage->raycastTarget = false;
    // A soft highlight on the upper half of the face.
    eng::SceneObject* shine = Fill(face, "Shine");
    // Covers the upper half of the face: at a button height of 170 the face is 156 high and the
    // highlight starts 78 up, drawn in by 12 at the sides and 8 at the top.
    shine->get<eng::RectTransform>()->stretch({12, place.size.y * 0.5f - kLip * 0.5f}, {12, 8});
    ImageOn(shine, eng::sprites::roundedRect(CornerFor({place.size.x, place.size.y * 0.5f}, radius - 8)),
            {1, 1, 1, 0.16f})
        ->raycastTarget = false;
    auto* b = o->add<eng::Button>();
    // The button sits on the outer object, so the lip belongs to the pressable area, while the
    // face is the graphic it drives.
    b->targetGraphic = faceImage;
    o->add<Quorrel::UIButtonScaleOnTouch>();
    if (!label.empty()) {
        // Grows with the button up to 64: a height of 140 gives 58.8, while a height of 170 would
        // give 71.4 and is capped.
        const float size = std::min(64.0f, place.size.y * 0.42f);
        Label(face, "Label",
              {.anchor = {0.5f, 0.5f}, .position = {0, 0}, .size = {place.size.x - 40, place.size.y - kLip}},
              label, size, Palette::White, 4, Darker(color, 0.5f));
    }
    return o;
}

eng::SceneObject* IconButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                             Quorrel::GameIcon icon, eng::Color color) {
    eng::SceneObject* o = ButtonObj(parent, name, place, "", color);
    // Measured against the visible face: a 140 by 140 button has 126 above the lip, so the icon is
    // about 70.6.
    const float s = std::min(place.size.x, place.size.y - kLip) * 0.56f;
    Icon(FaceOf(o), "Icon", At(0, 0, s, s), icon);
    return o;
}

eng::SceneObject* TextButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                             const std::string& label) {
    const int radius = CornerFor(place.size, 70);
    eng::SceneObject* o = Group(parent, name, place);
    ImageOn(o, eng::sprites::roundedRect(radius), kTextButtonLip);
    eng::SceneObject* face = Fill(o, "Face");
    face->get<eng::RectTransform>()->stretch({0, kLip}, {0, 0});
    eng::UIImage* faceImage = ImageOn(face, eng::sprites::roundedRect(radius), Palette::White);
    faceImage->raycastTarget = false;
    auto* b = o->add<eng::Button>();
    b->targetGraphic = faceImage;
    o->add<Quorrel::UIButtonScaleOnTouch>();
    Label(face, "Label", At(0, 0, place.size.x - 40, place.size.y - kLip), label,
          std::min(54.0f, place.size.y * 0.42f), Palette::Navy);
    return o;
}

eng::SceneObject* FaceOf(eng::SceneObject* button) {
    // Anything without a "Face" counts as its own face, and null stays null.
    eng::SceneObject* f = button ? button->findChild("Face") : nullptr;
    return f ? f : button;
}

eng::SceneObject* BarTrack(eng::SceneObject* parent, const std::string& name, const Place& place,
                           eng::Color track) {
    eng::SceneObject* bar =
        Panel(parent, name + "Track", place, track, static_cast<int>(place.size.y * 0.5f));
    constexpr float kInset = 7;
    // The caller gets this inner area, not the track: 700 by 60 leaves 686 by 46 inside, and the
    // mask cuts off whatever slides past its edges.
    eng::SceneObject* area = Group(bar, name, At(0, 0, place.size.x - 2 * kInset, place.size.y - 2 * kInset));
    area->add<eng::RectMask>();
    return area;
}

std::unique_ptr<eng::SceneObject> Popup(const std::string& identifier, const PopupDef& def) {
    auto root = Root(identifier);
    Fill(root.get(), "Shade")->add<eng::UIImage>()->color = kShade;
    PopupPanel(root.get(), def);
    return root;
}

eng::SceneObject* PopupPanel(eng::SceneObject* parent, const PopupDef& def) {
    // The panel and everything on it pop in together; the shade stays put.
    eng::SceneObject* holder = Group(parent, "PanelHolder", At(0, def.offsetY, def.size.x, def.size.y));
    holder->add<Quorrel::ScaleOnEnable>();
    Image(holder, "Shadow", At(0, -18, def.size.x + 60, def.size.y + 60), eng::sprites::softShadow(48, 30))
        ->raycastTarget = false;
    eng::SceneObject* panel = Group(holder, "Panel", At(0, 0, def.size.x, def.size.y));
    ImageOn(panel, eng::sprites::roundedRect(48, 8, Palette::White, Palette::Navy), kPanel);
    if (!def.title.empty()) {
        // A ribbon across the top edge: two darker tails behind a band.
        const float w = def.size.x * 0.72f;
        // With a 900-wide panel the band is 648 wide and reaches 324 to each side. The tails reach
        // 374, so 50 units of each stick out from behind it.
        eng::SceneObject* ribbon =
            Group(panel, "Ribbon", {.anchor = {0.5f, 1}, .position = {0, 70}, .size = {w, 150}});
        const eng::Color tail = Darker(def.ribbon, 0.6f);
        Panel(ribbon, "TailLeft", At(-w * 0.5f + 10, -34, 120, 110), tail, 18);
        Panel(ribbon, "TailRight", At(w * 0.5f - 10, -34, 120, 110), tail, 18);
        Panel(ribbon, "Band", At(0, 0, w, 150), def.ribbon, 34);
        Label(ribbon, "title", At(0, 4, w - 80, 130), def.title, 80, Palette::White, 5,
              Darker(def.ribbon, 0.45f));
    }
    if (def.closeButton)
        IconButton(panel, "closeButton", {.anchor = {1, 1}, .position = {30, 30}, .size = {140, 140}},
                   Quorrel::GameIcon::Close, Palette::Red);
    return panel;
}

eng::SceneObject* PanelOf(eng::SceneObject* popupRoot) {
    return popupRoot->findDeep("Panel");
}

eng::SceneObject* Part(eng::SceneObject* root, std::string_view name) {
    // root must not be null: it is used for the search and for the error text.
    eng::SceneObject* o = root->findDeep(name, true);
    if (!o) eng::log::error("Screen \"{}\" has no part \"{}\"", root->name(), name);
    return o;
}

void OnClick(eng::SceneObject* root, std::string_view name, std::function<void()> handler) {
    // Adds to the handlers already there, so binding twice runs both. When the part or its button
    // is missing, PartAs logs it and the handler is dropped.
    if (auto* b = PartAs<eng::Button>(root, name)) b->onClick.add(std::move(handler));
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (eng::Text* t = text.get()) t->text = value;
}

void TakePresses(eng::SceneObject& o, bool take) {
    eng::CanvasGroup* g = o.get<eng::CanvasGroup>();
    // Without a canvas group the element blocks nothing itself, so a group is added only when
    // presses have to be stopped.
    if (!g && take) return;
    if (!g) g = o.add<eng::CanvasGroup>();
    g->blocksRaycasts = take;
}

void SetActive(const eng::Ref<eng::SceneObject>& o, bool active) {
    if (eng::SceneObject* s = o.get()) s->setActive(active);
}

} // namespace Orvane::UI::Kit
