/*
 * Moves and tints one tooth with tweens, while the rules passed in decide whether a press counts.
 * The tweens are registered with the component as their target, so Raise and onDestroy can stop
 * them together.
 */
#include "modes/crocodile/teeth_controller.h"

#include "engine/core/engine.h"
#include "modes/crocodile/game_controller.h"

namespace CrocodileDentist {

void TeethController::Raise() {
    // A press or fade still running would go on overwriting the position or tint set below, so
    // both are stopped first.
    engine().tweens().killAll(this);
    const eng::Vec3 p = object()->localPosition();
    object()->setLocalPosition({p.x, raisedY, p.z});
    if (renderer) renderer->tint = {1, 1, 1, 1};
}

ToothPress TeethController::HideTeeth(TeethRules& rules) {
    const ToothPress press = rules.HideTeeth(index);
    if (press == ToothPress::AlreadyUsed) return press;
    eng::SceneObject* o = object();
    // The move is relative: with the defaults a raised base goes from 0.08 to 0.005. A second one
    // would sink the tooth further, which is why AlreadyUsed returns before this.
    engine().tweens().to([o] { return o->localPosition(); },
                         [o](const eng::Vec3& p) { o->setLocalPosition(p); }, eng::Vec3(0, -pressDepth, 0),
                         {.duration = pressTime, .relative = true, .target = this});
    return press;
}

void TeethController::Tint(const eng::Color& colour, float seconds) {
    eng::MeshRenderer* r = renderer.get();
    if (!r) return;
    // The tween holds a Ref and tests it, in case the renderer goes away before the fade ends.
    eng::Ref<eng::MeshRenderer> ref = r;
    engine().tweens().to([ref] { return ref ? ref->tint : eng::Color{}; },
                         [ref](const eng::Color& c) {
                             if (ref) ref->tint = c;
                         },
                         colour, {.duration = seconds, .target = this});
}

void TeethController::onWorldPress(const eng::WorldPressEvent& e) {
    if (GameController* game = GameController::I()) game->OnTeethTapped(e.position);
}

void TeethController::onDestroy() {
    engine().tweens().killAll(this);
}

} // namespace CrocodileDentist
