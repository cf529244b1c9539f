#pragma once
// A 40 m arena shared by the nav tests and benchmarks: a floor, a wall across the
// middle, a few crates, and a raised platform nobody can climb onto.
#include "engine/nav/nav_geometry.h"

namespace navtest {

// The wall spans x in [-kWallHalfThickness, +kWallHalfThickness], z in [-kWallHalfLength, +kWallHalfLength].
inline constexpr float kWallHalfThickness = 0.25f;
inline constexpr float kWallHalfLength = 6.0f;
inline constexpr eng::Vec3 kPlatformCentre{14.0f, 3.0f, 14.0f}; // top face centre
inline constexpr float kPlatformHalfSize = 3.0f;

inline eng::NavGeometry arenaGeometry() {
    eng::NavGeometry g;
    const eng::Quat none{1, 0, 0, 0};
    g.addPlane({0, 0, 0}, none, {20, 20});
    g.addBox({0, 1, 0}, none, {kWallHalfThickness, 1, kWallHalfLength});
    g.addBox({-10, 0.5f, 8}, eng::angleAxisDegrees(30, {0, 1, 0}), {1, 0.5f, 1});
    g.addBox({9, 0.5f, -9}, none, {1.5f, 0.5f, 0.75f});
    g.addBox({-8, 0.75f, -12}, eng::angleAxisDegrees(-15, {0, 1, 0}), {2, 0.75f, 0.5f});
    g.addBox({kPlatformCentre.x, 1.5f, kPlatformCentre.z}, none,
             {kPlatformHalfSize, 1.5f, kPlatformHalfSize});
    return g;
}

} // namespace navtest
