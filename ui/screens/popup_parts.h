#pragma once
// Parts the shop, settings, pause, offer and rate popups are built from: the popup frame
// (dimmed backdrop, rounded panel, title ribbon, round close button), toggle switches,
// chunky action buttons with an icon, and price tags.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "framework/ui/base_ui_menu.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel::PopupParts {

namespace Kit = Orvane::UI::Kit;
using Kit::At;
using Kit::Darker;
using Kit::FaceOf;
using Kit::Place;

// The screen kit's palette under the names these popups use.
namespace Colors {
const eng::Color Cream = Kit::Palette::Cream;
const eng::Color Ink = Kit::Palette::Navy;
const eng::Color InkSoft = eng::Color::rgb(0x6B6A75);
const eng::Color Navy = Kit::Palette::NavyDeep;
const eng::Color Green = Kit::Palette::Green;
const eng::Color Red = Kit::Palette::Red;
const eng::Color Yellow = Kit::Palette::Yellow;
const eng::Color Blue = Kit::Palette::Blue;
const eng::Color Purple = Kit::Palette::Purple;
const eng::Color Grey = Kit::Palette::Grey;
const eng::Color Track = Kit::Palette::Track;
const eng::Color Shade = Kit::Palette::Shade;
} // namespace Colors

// The kit's elements, as these popups call them.
inline eng::UIImage* Picture(eng::SceneObject* parent, const std::string& name, const Place& place,
                             const eng::Sprite& sprite, eng::Color color = {1, 1, 1, 1}) {
    return Kit::Image(parent, name, place, sprite, color);
}
inline eng::SceneObject* Rounded(eng::SceneObject* parent, const std::string& name, const Place& place,
                                 eng::Color color, int radius = 40) {
    return Kit::Panel(parent, name, place, color, radius);
}
inline eng::SceneObject* IconImage(eng::SceneObject* parent, const std::string& name, const Place& place,
                                   GameIcon icon, eng::Color color = {1, 1, 1, 1}) {
    return Kit::Icon(parent, name, place, icon, color);
}
// A bold label, outlined when outline > 0.
inline eng::Text* Caption(eng::SceneObject* parent, const std::string& name, const Place& place,
                          const std::string& text, float size, eng::Color color, float outline = 0,
                          eng::Color outlineColor = Colors::Navy) {
    return Kit::Label(parent, name, place, text, size, color, outline, outlineColor)->get<eng::Text>();
}

// A chunky button: a darker lip under a rounded face ("Face"), an optional icon left of
// the label, the press-to-grow effect.
eng::SceneObject* Button(eng::SceneObject* parent, const std::string& name, const Place& place,
                         const std::string& label, eng::Color color, bool withIcon = false,
                         GameIcon icon = GameIcon::Play);
// A round button showing only an icon.
eng::SceneObject* RoundButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                              GameIcon icon, eng::Color color);

struct FrameDef {
    eng::Vec2 size{900, 1000};
    std::string title;
    eng::Color ribbon = Colors::Blue;
    std::string closeName = "buttonClose"; // empty: no close button
    float offsetY = 0;                     // canvas units above the screen's centre
};
// The dimmed backdrop ("Shade") and a panel that pops in ("Panel", returned).
eng::SceneObject* Frame(eng::SceneObject* root, const FrameDef& def);

// A labelled on/off switch row with its icon; the switch itself (an eng::Toggle) is named name.
eng::SceneObject* SwitchRow(eng::SceneObject* parent, const std::string& name, const std::string& label,
                            const eng::Sprite& icon, float y);

// Shows its "On" child while its toggle is on and "Off" otherwise, and slides the knob.
class ToggleSwitch : public Orvane::UI::UICompOf<ToggleSwitch> {
  public:
    static constexpr float kTravel = 58; // canvas units the knob moves

  protected:
    void onLateUpdate(float dt) override;
};

// Pops its object in (scale 0 -> 1 with an overshoot) whenever it is enabled, on real
// time, so it also plays over a paused game. Until it has arrived it takes no presses
// (a tap meant for what was there before lands on nothing).
class PopIn : public Orvane::UI::UICompOf<PopIn> {
  public:
    static constexpr float kSeconds = 0.35f;
    // True while the pop-in of this object or of one above it still runs (the driver
    // waits for it before pressing what is inside).
    static bool AnyRunningAt(const eng::SceneObject& object);
    bool running() const { return t_ < 1; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    float t_ = 1;
};

// A pressed button grows a little and shrinks back when released.
class PressGrow : public Orvane::UI::UICompOf<PressGrow>,
                  public eng::PointerDownHandler,
                  public eng::PointerUpHandler {
  public:
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;

  protected:
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    bool held_ = false;
    float k_ = 0;
};

} // namespace Quorrel::PopupParts
