#pragma once
// The UI building blocks of screens and mode canvases: placing elements on a canvas of
// the 1080 x 1920 reference, images and rounded panels, the game's bold labels, and the
// game's palette. The screens add their buttons and popup frames (ui/screens/screen_kit.h).
#include <memory>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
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
// The game's bold font; white by default, with an outline when outline > 0.
eng::SceneObject* Label(eng::SceneObject* parent, const std::string& name, const Place& place,
                        const std::string& text, float fontSize = 56, eng::Color color = Palette::White,
                        float outline = 0, eng::Color outlineColor = Palette::Navy);

} // namespace Orvane::UI::Kit
