#pragma once
// Two components the slap scene carries with nothing in them yet: the player's own
// controller and the mode's sound player. They mark where those parts go.
#include "engine/core/object.h"

namespace SlapPaper {

class SlapPaper_PlayerController : public eng::ComponentOf<SlapPaper_PlayerController> {};

class SlapPaper_GameSound : public eng::ComponentOf<SlapPaper_GameSound> {};

} // namespace SlapPaper
