#pragma once
// The crocodile's stage: the floor and mat, the toy in the middle, three floor cushions
// round its open mouth (the seats, in turn order) and the two viewpoints: the overview
// and the close-up over the teeth for the player's choice.
#include <array>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "modes/crocodile/crocodile_art.h"

namespace CrocodileDentist {

struct Viewpoint {
    eng::Vec3 from{0, 0, 0}; // m
    eng::Vec3 at{0, 0, 0};   // m, the point looked at
};

struct StageDef {
    CrocodileLook look;
    float matRadius = 3.4f;                      // m
    eng::Vec3 mouthCentre{0, 0, 0.85f};          // m, on the floor under the open mouth
    float seatDistance = 1.8f;                   // m from the mouth's centre
    std::array<float, 3> seatAngles{-66, 0, 66}; // degrees from the crocodile's facing, turn order
    Viewpoint overview{{0, 6.2f, 5.9f}, {0, 0, 0.2f}};
    Viewpoint closeUp{{0, 1.65f, 1.95f}, {0, 0.4f, 0.75f}};
    // The crocodile's footprint for walking round it: body and head as boxes (centre,
    // half extents, metres).
    eng::Vec3 bodyCentre{0, 0.4f, -1.0f}, bodyHalf{0.9f, 0.4f, 1.4f};
    eng::Vec3 headCentre{0, 0.35f, 0.8f}, headHalf{0.5f, 0.35f, 0.57f};
    float walkerRadius = 0.3f; // m, how close a contestant's middle comes to the crocodile
    float reach = 0.85f;       // m, from where a kneeling contestant presses a tooth
};

struct Stage {
    CrocodileParts crocodile;
    std::vector<eng::SceneObject*> seats; // one object per seat, facing the mouth
    eng::SceneObject* cam1 = nullptr;     // the overview
    eng::SceneObject* cam2 = nullptr;     // the close-up
};

Stage BuildStage(eng::Scene& scene, const StageDef& def = {});
// Where the contestants may walk: the floor with the crocodile standing on it, and the
// build settings for contestants of walkerRadius.
eng::NavGeometry StageNavGeometry(const StageDef& def = {});
eng::NavBuildSettings StageNavSettings(const StageDef& def = {});

} // namespace CrocodileDentist
