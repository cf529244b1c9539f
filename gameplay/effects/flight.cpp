/*
 * Starts a tween that carries an object to a point and deactivates it there.
 */
#include "gameplay/effects/flight.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace Quorrel {

void FlyTo(eng::SceneObject& object, const eng::Vec3& target, float speed) {
    const eng::Vec3 from = object.position();
    // Coincident points give no direction to look in, so the object keeps its rotation.
    if (glm::distance(from, target) > 1e-4f) object.lookAt(target);
    eng::TweenManager& tweens = object.scene()->engine().tweens();
    tweens.killAll(&object);
    eng::Ref<eng::SceneObject> ref(&object);
    // 50 m at 500 m/s takes 0.1 s; a speed of 0 or less gives a duration of 0 instead of a
    // division by zero.
    const float duration = speed > 0 ? glm::distance(target, from) / speed : 0;
    tweens.to([ref] { return ref ? ref->position() : eng::Vec3(0); },
              [ref](const eng::Vec3& p) {
                  if (ref) ref->setPosition(p);
              },
              target, {.duration = duration, .target = &object, .onComplete = [ref] {
                           if (ref) ref->setActive(false);
                       }});
}

} // namespace Quorrel
