/*
 * Passes trigger entries on to a signal; enabling the object starts the timer that deactivates it
 * again.
 */
#include "gameplay/arena/attack_area.h"

namespace Quorrel::Arena {

void AttackArea::onTriggerEnter(eng::Collider& other) {
    onTriggerEntered.invoke(other);
}

void AttackArea::onEnable() {
    startRoutine(AutoDisable());
}

eng::Routine AttackArea::AutoDisable() {
    co_await eng::wait::seconds(activeDuration);
    object()->setActive(false);
}

} // namespace Quorrel::Arena
