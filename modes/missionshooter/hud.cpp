/*
 * Builds the hunt's canvas in one call and returns pointers to the parts that others work with
 * during play. The scene builder gives the counter's text and the joystick to the arena, and the
 * hint to the game controller. The pictures made here ignore presses, so they do not come between
 * the finger and the joystick. The hint's thumb is moved by an endless tween that needs no further
 * calls.
 */
#include "modes/missionshooter/hud.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/ui/joystick.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"

namespace MissionShooter {

namespace {
namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

constexpr float kJoystickDiameter = 300; // canvas units
constexpr float kHintRadius = 70;        // canvas units the thumb circles at
constexpr float kHintCentreY = -35;      // canvas units, the circle's centre in the hint
constexpr float kHintLap = 1.6f;         // s a lap of the thumb takes

eng::UIImage* picture(eng::SceneObject* parent, const char* name, const Kit::Place& place,
                      const eng::Sprite& sprite, Color color) {
    eng::UIImage* img = Kit::Image(parent, name, place, sprite, color);
    img->raycastTarget = false;
    return img;
}

// The counter: a crosshair and "kills/total" on a dark pill.
eng::Text* buildCounter(eng::SceneObject* canvas) {
    eng::SceneObject* counter =
        Kit::Group(canvas, "killCounter", {.anchor = {0.5f, 1}, .position = {0, -240}, .size = {340, 110}});
    // The corner radius of 52 is half the height of 104, which makes the ends full half circles.
    picture(counter, "Pill", Kit::At(0, 0, 340, 104), eng::sprites::roundedRect(52),
            {0.05f, 0.06f, 0.14f, 0.66f});
    // Ring and dot share a centre at -110. The ring ends at -73 and the text's box starts at -60,
    // so the two stay apart.
    picture(counter, "Sight", Kit::At(-110, 0, 74, 74), eng::sprites::ring(128, 0.14f), Kit::Palette::Red);
    picture(counter, "SightDot", Kit::At(-110, 0, 18, 18), eng::sprites::circle(32), Kit::Palette::Red);
    eng::SceneObject* value = Kit::Label(counter, "enemyKill", Kit::At(40, 2, 200, 90), "0/0", 70,
                                         Kit::Palette::White, 4, Kit::Palette::Night);
    return value->get<eng::Text>();
}

// The hint, under the player's figure: the stick's ring with a thumb going round it, and
// what the player does.
eng::SceneObject* buildTutorial(eng::Scene& s, eng::SceneObject* canvas) {
    eng::SceneObject* hint = Kit::Group(canvas, "tutorial", {.anchor = {0.5f, 0.17f}, .size = {940, 480}});
    picture(hint, "Shade", Kit::At(0, 0, 940, 480), eng::sprites::roundedRect(60), Kit::Palette::Shade);
    Kit::Label(hint, "Title", Kit::At(0, 175, 900, 90), "HUNT THEM ALL!", 72, Kit::Palette::Yellow, 4,
               Kit::Palette::Night);
    Kit::Label(hint, "Steer", Kit::At(0, 100, 900, 64), "DRAG TO MOVE", 52, Kit::Palette::White, 3,
               Kit::Palette::Night);
    picture(hint, "Stick", Kit::At(0, kHintCentreY, 2 * kHintRadius + 70, 2 * kHintRadius + 70),
            eng::sprites::ring(256, 0.06f), Color{1, 1, 1, 0.6f});
    // Starts at the top of its circle, (0, 35), where the tween also puts it at angle 0, so it
    // does not jump.
    eng::UIImage* thumb = picture(hint, "Thumb", Kit::At(0, kHintCentreY + kHintRadius, 90, 90),
                                  eng::sprites::circle(128), Kit::Palette::Yellow);
    Kit::Label(hint, "Fire", Kit::At(0, -190, 900, 56), "YOUR GUN AIMS AND FIRES BY ITSELF", 40,
               Kit::Palette::White, 3, Kit::Palette::Night);
    // Held as a Ref and tested at each step, since the loop has no end of its own and could meet a
    // destroyed thumb.
    eng::Ref<eng::RectTransform> rt(thumb->object()->get<eng::RectTransform>());
    // Sine on x and cosine on y send the thumb clockwise from the top: a quarter lap, 0.4 s in, it
    // is at (70, -35). A full turn at even speed lets each lap run into the next without a hitch.
    s.engine().tweens().tweenValue(
        0.0f, glm::two_pi<float>(), kHintLap,
        [rt](float a) {
            if (rt)
                rt->anchoredPosition = Vec2(std::sin(a), std::cos(a)) * kHintRadius + Vec2(0, kHintCentreY);
        },
        {.ease = eng::Ease::Linear, .loops = -1, .target = thumb->object()});
    hint->setActive(false);
    return hint;
}
} // namespace

Hud BuildHud(eng::Scene& s) {
    eng::SceneObject* canvas = Quorrel::kit::BuildModeCanvas(s, "HuntCanvas", true);
    Hud hud;
    hud.kills = buildCounter(canvas);
    hud.joystick = eng::Joystick::create(*canvas, kJoystickDiameter);
    hud.tutorial = buildTutorial(s, canvas);
    return hud;
}

} // namespace MissionShooter
