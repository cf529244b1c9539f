#pragma once
// Building blocks for the screens' templates on top of the UI kit (framework/ui/ui_kit.h:
// placing, images, panels, labels, the palette): chunky buttons with the press-to-grow
// effect, icons, popup frames with the pop-in, and the lookups a screen uses in onCreate to
// bind its fields to its named parts. Parts a player can press are named after the field
// that holds them, so the driver finds them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/ui/selectable.h"
#include "framework/ui/ui_kit.h"
#include "ui/screens/icons.h"

namespace Orvane::UI::Kit {

constexpr float kLip = 14; // canvas units of a button's darker bottom edge
const eng::Color kTextButtonLip = eng::Color::rgb(0xB9B4A6);

// An icon image that lets presses through.
eng::SceneObject* Icon(eng::SceneObject* parent, const std::string& name, const Place& place,
                       Quorrel::GameIcon icon, eng::Color color = Palette::White);
// A chunky button: a darker lip under a rounded face ("Face"), a white outlined label
// ("Label"), the press-to-grow effect. The label sits on the face.
eng::SceneObject* ButtonObj(eng::SceneObject* parent, const std::string& name, const Place& place,
                            const std::string& label, eng::Color color = kButton);
// A round button with an icon.
eng::SceneObject* IconButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                             Quorrel::GameIcon icon, eng::Color color);
// A secondary button ("No, thanks"): a white face on a grey lip with navy text, plainly
// a button, quieter than the coloured one it sits under.
eng::SceneObject* TextButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                             const std::string& label);
// The face of a ButtonObj (where its contents go).
eng::SceneObject* FaceOf(eng::SceneObject* button);
// A bar's track with a clipped inner area named name; a MyProgress slides inside it.
eng::SceneObject* BarTrack(eng::SceneObject* parent, const std::string& name, const Place& place,
                           eng::Color track);

// A popup: the dimmed backdrop ("Shade"), a soft shadow, a rounded cream "Panel" that
// pops in, and a coloured ribbon at its top with the title ("title").
struct PopupDef {
    eng::Vec2 size{900, 1100};
    std::string title;
    eng::Color ribbon = Palette::Blue;
    bool closeButton = true; // "closeButton" in the panel's top right corner
    float offsetY = 0;       // canvas units above the screen's centre
};
std::unique_ptr<eng::SceneObject> Popup(const std::string& identifier, const PopupDef& def);
// The same panel (no shade) under any parent; returns the "Panel".
eng::SceneObject* PopupPanel(eng::SceneObject* parent, const PopupDef& def);
eng::SceneObject* PanelOf(eng::SceneObject* popupRoot);

// The first part so named below root, and its component; null (logged) when missing.
eng::SceneObject* Part(eng::SceneObject* root, std::string_view name);
template <typename T> T* PartAs(eng::SceneObject* root, std::string_view name) {
    eng::SceneObject* o = Part(root, name);
    T* t = o ? o->get<T>() : nullptr;
    if (o && !t) eng::log::error("Screen part \"{}\" has no {}", name, typeid(T).name());
    return t;
}
// Whether presses reach the element's subtree (a canvas group's raycasts; the look stays).
void TakePresses(eng::SceneObject& o, bool take);
// Binds a part's button to a handler.
void OnClick(eng::SceneObject* root, std::string_view name, std::function<void()> handler);
void SetText(const eng::Ref<eng::Text>& text, const std::string& value);
void SetActive(const eng::Ref<eng::SceneObject>& o, bool active);

} // namespace Orvane::UI::Kit
