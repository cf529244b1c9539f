/*
 * Builds a banner of two faces in the same place, one for each side's turn. BuildTurnBanner leaves
 * the root hidden; ShowTurn reveals it, picks one face and grows the whole banner from nothing to
 * full size.
 */
#include "modes/kit/turn_banner.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "framework/ui/ui_kit.h"

namespace Quorrel::kit {

namespace {

namespace Kit = Orvane::UI::Kit;

eng::SceneObject* face(eng::SceneObject* root, const char* name, eng::Vec2 size, const char* text,
                       const eng::Color& colour, const eng::Color& ink) {
    eng::SceneObject* panel = Kit::Panel(root, name, Kit::At(0, 0, size.x, size.y), colour, 60);
    // The banner is only for show, so its panel must not catch touches.
    if (auto* img = panel->get<eng::UIImage>()) img->raycastTarget = false;
    // The text scales with the banner: a height of 100 gives size 52, in a label 40 units narrower
    // than the panel.
    Kit::Label(panel, "Label", Kit::At(0, 0, size.x - 40, size.y), text, size.y * 0.52f, ink, 4,
               Kit::Darker(colour, 0.5f));
    return panel;
}

} // namespace

TurnBanner BuildTurnBanner(eng::SceneObject* canvas, eng::Vec2 anchor, eng::Vec2 size) {
    TurnBanner b;
    b.root = Kit::Group(canvas, "imgTurn", {.anchor = anchor, .position = {0, 0}, .size = size});
    b.yours = face(b.root, "yourTurn", size, "YOUR TURN", Kit::Palette::Yellow, Kit::Palette::Night);
    b.theirs = face(b.root, "oppTurn", size, "OPPONENT'S TURN", Kit::Palette::Navy, Kit::Palette::White);
    b.root->setActive(false);
    return b;
}

void ShowTurn(const TurnBanner& b, bool playersTurn, float seconds) {
    if (!b.root) return;
    b.root->setActive(true);
    b.yours->setActive(playersTurn);
    b.theirs->setActive(!playersTurn);
    eng::SceneObject* o = b.root;
    eng::TweenManager& tweens = o->scene()->engine().tweens();
    // An earlier pop may still be running and would go on writing the scale against the new one.
    tweens.killAll(o);
    o->setLocalScale(eng::Vec3(0));
    // OutBack overshoots full size a little before it settles at 1.
    tweens.to([o] { return o->localScale(); }, [o](const eng::Vec3& s) { o->setLocalScale(s); }, eng::Vec3(1),
              {.duration = seconds, .ease = eng::Ease::OutBack, .target = o});
}

} // namespace Quorrel::kit
