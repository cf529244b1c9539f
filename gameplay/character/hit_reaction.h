#pragma once
// The figure's hit-reaction component (the aim and hit IK's): the avatar only finds it;
// modes that flinch their figures drive it.
#include "engine/core/object.h"

namespace Quorrel {

class HitReaction : public eng::ComponentOf<HitReaction> {};

} // namespace Quorrel
