#pragma once
// Building blocks for the screens' templates (rounded panels, labels, chunky buttons with
// the press-to-grow effect, icons, popup frames with the pop-in), the game's palette, and
// the lookups a screen uses in onCreate to bind its fields to its named parts. Parts a
// player can press are named after the field that holds them, so the driver finds them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"

namespace Orvane::UI::Kit {

// Canvas units (1080 x 1920 reference), origin bottom left.
struct Place {
    eng::Vec2 anchor{0.5f, 0.5f}; // anchor and pivot, 0..1 of the parent
    eng::Vec2 position{0, 0};
    eng::Vec2 size{100, 100};
};
// Centred in the parent, offset by (x, y).
inline Place At(float x, float y, float w, float h) {
    return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}};
}

// The palette: calm backgrounds, saturated action colours (green go, red stop, yellow reward).
namespace Palette {
const eng::Color Navy = eng::Color::rgb(0x2B3A67);
const eng::Color NavyDeep = eng::Color::rgb(0x18203F);
const eng::Color Night = eng::Color::rgb(0x0E1430);
const eng::Color Cream = eng::Color::rgb(0xF4F1EA);
const eng::Color Track = eng::Color::rgb(0xD5D0C4);
const eng::Color Green = eng::Color::rgb(0x35C35A);
const eng::Color Red = eng::Color::rgb(0xE8384F);
const eng::Color Yellow = eng::Color::rgb(0xFFC21A);
const eng::Color Blue = eng::Color::rgb(0x2F7DE1);
const eng::Color Pink = eng::Color::rgb(0xF0508C);
const eng::Color Purple = eng::Color::rgb(0x8E5BD6);
const eng::Color Grey = eng::Color::rgb(0xA7AEBF);
const eng::Color Muted = eng::Color::rgb(0x8A8577);
const eng::Color White{1, 1, 1, 1};
const eng::Color Shade{0.02f, 0.03f, 0.08f, 0.68f};
} // namespace Palette
// The colour times k (k < 1 darker), alpha kept.
eng::Color Darker(const eng::Color& c, float k = 0.68f);

const eng::Color kPanel = Palette::Cream;
const eng::Color kButton = Palette::Green;
const eng::Color kButtonAlt = Palette::Grey;
const eng::Color kShade = Palette::Shade;

constexpr float kLip = 14; // canvas units of a button's darker bottom edge
const eng::Color kTextButtonLip = eng::Color::rgb(0xB9B4A6);

// Puts a sprite image (9-sliced when the sprite has borders) on an existing element.
eng::UIImage* ImageOn(eng::SceneObject* o, const eng::Sprite& sprite, eng::Color color);
// A corner radius no larger than the element allows.
int CornerFor(eng::Vec2 size, int wanted);

// A template root filling the screen.
std::unique_ptr<eng::SceneObject> Root(const std::string& identifier);
// An empty element (a group).
eng::SceneObject* Group(eng::SceneObject* parent, const std::string& name, const Place& place);
// An element filling its parent.
eng::SceneObject* Fill(eng::SceneObject* parent, const std::string& name);
// An image of a sprite (none: a plain colour), 9-sliced when the sprite has borders.
eng::UIImage* Image(eng::SceneObject* parent, const std::string& name, const Place& place,
                    const eng::Sprite& sprite, eng::Color color = Palette::White);
// A rounded panel (radius in canvas units).
eng::SceneObject* Panel(eng::SceneObject* parent, const std::string& name, const Place& place,
                        eng::Color color = kPanel, int radius = 40);
eng::SceneObject* Icon(eng::SceneObject* parent, const std::string& name, const Place& place,
                       eng::sprites::Icon icon, eng::Color color = Palette::White);
// The game's bold font; white by default, with an outline when outline > 0.
eng::SceneObject* Label(eng::SceneObject* parent, const std::string& name, const Place& place,
                        const std::string& text, float fontSize = 56, eng::Color color = Palette::White,
                        float outline = 0, eng::Color outlineColor = Palette::Navy);
// A chunky button: a darker lip under a rounded face ("Face"), a white outlined label
// ("Label"), the press-to-grow effect. The label sits on the face.
eng::SceneObject* ButtonObj(eng::SceneObject* parent, const std::string& name, const Place& place,
                            const std::string& label, eng::Color color = kButton);
// A round button with an icon.
eng::SceneObject* IconButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                             eng::sprites::Icon icon, eng::Color color);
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
