#pragma once
// The turn banner of the turn-based modes: "YOUR TURN" on yellow or "OPPONENT'S TURN" on
// navy (the words tell them apart, not the colour alone), popping in as a turn begins.
#include "engine/core/object.h"

namespace Quorrel::kit {

struct TurnBanner {
    eng::SceneObject* root = nullptr;  // both faces; pops in
    eng::SceneObject* yours = nullptr; // "YOUR TURN"
    eng::SceneObject* theirs = nullptr;
};

// Under a mode canvas at anchor (0..1 of the screen), size in canvas units; hidden.
TurnBanner BuildTurnBanner(eng::SceneObject* canvas, eng::Vec2 anchor, eng::Vec2 size = {760, 150});

// Shows the face of whose turn it is and pops the banner in (scale 0 to 1 over seconds,
// overshooting a little).
void ShowTurn(const TurnBanner& banner, bool playersTurn, float seconds = 0.4f);

} // namespace Quorrel::kit
