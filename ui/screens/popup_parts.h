#pragma once
// Parts the shop, settings, pause, offer and rate popups are built from: the popup frame
// (dimmed backdrop, rounded panel, title ribbon, round close button), toggle switches,
// chunky action buttons with an icon, and price tags.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "ui/screens/screen_kit.h"
#include "ui/stack/base_ui_menu.h"

namespace Quorrel::PopupParts {

using Orvane::UI::Kit::Place;

namespace Colors {
const eng::Color Cream = eng::Color::rgb(0xF4F1EA);
const eng::Color Ink = eng::Color::rgb(0x2B3A67);
const eng::Color InkSoft = eng::Color::rgb(0x6B6A75);
const eng::Color Navy = eng::Color::rgb(0x18203F);
const eng::Color Green = eng::Color::rgb(0x35C35A);
const eng::Color Red = eng::Color::rgb(0xE8384F);
const eng::Color Yellow = eng::Color::rgb(0xFFC21A);
const eng::Color Blue = eng::Color::rgb(0x2F7DE1);
const eng::Color Purple = eng::Color::rgb(0x8E5BD6);
const eng::Color Grey = eng::Color::rgb(0xA7AEBF);
const eng::Color Track = eng::Color::rgb(0xD5D0C4);
const eng::Color Shade{0.02f, 0.03f, 0.08f, 0.68f};
} // namespace Colors

inline Place At(float x, float y, float w, float h) {
    return {.anchor = {0.5f, 0.5f}, .position = {x, y}, .size = {w, h}};
}
eng::Color Darker(const eng::Color& c, float k = 0.68f);

// An image of a sprite, 9-sliced when the sprite has borders.
eng::UIImage* Picture(eng::SceneObject* parent, const std::string& name, const Place& place,
                      const eng::Sprite& sprite, eng::Color color = {1, 1, 1, 1});
eng::SceneObject* Rounded(eng::SceneObject* parent, const std::string& name, const Place& place,
                          eng::Color color, int radius = 40);
eng::SceneObject* IconImage(eng::SceneObject* parent, const std::string& name, const Place& place,
                            eng::sprites::Icon icon, eng::Color color = {1, 1, 1, 1});
// A bold label, outlined when outline > 0.
eng::Text* Caption(eng::SceneObject* parent, const std::string& name, const Place& place,
                   const std::string& text, float size, eng::Color color, float outline = 0,
                   eng::Color outlineColor = Colors::Navy);

// A chunky button: a darker lip under a rounded face ("Face"), an optional icon left of
// the label, the press-to-grow effect.
eng::SceneObject* Button(eng::SceneObject* parent, const std::string& name, const Place& place,
                         const std::string& label, eng::Color color, bool withIcon = false,
                         eng::sprites::Icon icon = eng::sprites::Icon::Play);
// A round button showing only an icon.
eng::SceneObject* RoundButton(eng::SceneObject* parent, const std::string& name, const Place& place,
                              eng::sprites::Icon icon, eng::Color color);
eng::SceneObject* FaceOf(eng::SceneObject* button);

struct FrameDef {
    eng::Vec2 size{900, 1000};
    std::string title;
    eng::Color ribbon = Colors::Blue;
    std::string closeName = "buttonClose"; // empty: no close button
};
// The dimmed backdrop ("Shade") and a panel that pops in ("Panel", returned).
eng::SceneObject* Frame(eng::SceneObject* root, const FrameDef& def);

// A labelled on/off switch row; the switch itself (an eng::Toggle) is named name.
eng::SceneObject* SwitchRow(eng::SceneObject* parent, const std::string& name, const std::string& label,
                            eng::sprites::Icon icon, float y);

// Shows its "On" child while its toggle is on and "Off" otherwise, and slides the knob.
class ToggleSwitch : public Orvane::UI::UICompOf<ToggleSwitch> {
  public:
    static constexpr float kTravel = 58; // canvas units the knob moves

  protected:
    void onLateUpdate(float dt) override;
};

// Pops its object in (scale 0 -> 1 with an overshoot) whenever it is enabled, on real
// time, so it also plays over a paused game.
class PopIn : public Orvane::UI::UICompOf<PopIn> {
  public:
    static constexpr float kSeconds = 0.35f;
    // True while the pop-in of this object or of one above it still runs (the driver
    // waits for it before pressing what is inside).
    static bool AnyRunningAt(const eng::SceneObject& object);
    bool running() const { return t_ < 1; }

  protected:
    void onEnable() override;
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
