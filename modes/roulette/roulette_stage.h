#pragma once
// The revolver's stage: the room with the table and the two chairs, the revolver resting
// on the table, the fixed camera's viewpoint and where the guards stand.
#include <array>

#include "modes/roulette/roulette_art.h"

namespace RussianRoulette {

struct RouletteStageDef {
    RoomDef room;
    eng::Vec3 revolverAt{-0.1f, 0.75f, -0.12f}; // m, on the table near the player
    eng::Vec3 revolverEuler{0, 50, -90};        // degrees: on its side, the crane swinging up
    float revolverScale = 1.4f;
    eng::Vec3 cameraFrom{-1.55f, 1.95f, -2.35f}; // m
    eng::Vec3 cameraAt{0, 0.85f, 0.25f};         // m
    float fieldOfView = 54;                      // degrees, vertical
    // Where the guards stand, facing the table (m): behind the opponent, in the picture.
    std::array<eng::Vec3, 2> guards{{{0.2f, 0, 2.5f}, {1.85f, 0, 1.45f}}};
};

struct RouletteStage {
    RevolverParts revolver;
    eng::SceneObject* playerSeat = nullptr;   // faces +z
    eng::SceneObject* opponentSeat = nullptr; // faces -z
    eng::SceneObject* camera = nullptr;       // the viewpoint (no camera component)
    std::array<eng::SceneObject*, 2> guardSpots{};
};

RouletteStage BuildRouletteStage(eng::Scene& scene, const RouletteStageDef& def = {});

} // namespace RussianRoulette
