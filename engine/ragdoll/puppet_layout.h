#pragma once
// Inside the ragdoll module: the humanoid muscle table (bones, parents, shapes, masses,
// joint limits) that PuppetMaster builds from.
#include <array>

#include "engine/anim/skeleton.h"
#include "engine/ragdoll/muscle.h"

namespace eng::detail {

enum class MuscleShape { Box, Capsule };

struct MuscleLayout {
    HumanBone bone;
    int parent; // muscle index, -1 for the root
    MuscleGroup group;
    MuscleShape shape;
    HumanBone end;   // the bone whose origin ends this segment (its own bone for none)
    float extra;     // metres added past the end (a hand on the forearm)
    float radius;    // metres at 1.8 m: capsule radius, or half the box depth
    float width;     // metres at 1.8 m: box width (x)
    float massShare; // of PuppetDef::totalMass (normalised over the table)
    // Joint limits in degrees, in the README's joint signs: x from low to high, ±y, ±z.
    float lowX, highX, limitY, limitZ;
};

inline constexpr int kLayoutCount = 14;

// Index order is part of the API (see puppet_master.h).
inline constexpr std::array<MuscleLayout, kLayoutCount> kHumanoidLayout = {{
    {HumanBone::Hips, -1, MuscleGroup::Hips, MuscleShape::Box, HumanBone::Spine, 0, 0.10f, 0.32f, 0.16f, 0, 0,
     0, 0},
    {HumanBone::UpperLegL, 0, MuscleGroup::Leg, MuscleShape::Capsule, HumanBone::LowerLegL, 0, 0.075f, 0,
     0.10f, -130, 40, 30, 50},
    {HumanBone::LowerLegL, 1, MuscleGroup::Leg, MuscleShape::Capsule, HumanBone::FootL, 0, 0.065f, 0, 0.05f,
     0, 155, 5, 5},
    {HumanBone::FootL, 2, MuscleGroup::Foot, MuscleShape::Box, HumanBone::FootL, 0, 0.05f, 0.10f, 0.015f, -30,
     50, 10, 15},
    {HumanBone::UpperLegR, 0, MuscleGroup::Leg, MuscleShape::Capsule, HumanBone::LowerLegR, 0, 0.075f, 0,
     0.10f, -130, 40, 30, 50},
    {HumanBone::LowerLegR, 4, MuscleGroup::Leg, MuscleShape::Capsule, HumanBone::FootR, 0, 0.065f, 0, 0.05f,
     0, 155, 5, 5},
    {HumanBone::FootR, 5, MuscleGroup::Foot, MuscleShape::Box, HumanBone::FootR, 0, 0.05f, 0.10f, 0.015f, -30,
     50, 10, 15},
    {HumanBone::Spine, 0, MuscleGroup::Spine, MuscleShape::Box, HumanBone::Chest, 0, 0.09f, 0.28f, 0.12f, -30,
     60, 30, 30},
    {HumanBone::Chest, 7, MuscleGroup::Spine, MuscleShape::Box, HumanBone::Neck, 0, 0.11f, 0.38f, 0.16f, -30,
     60, 30, 30},
    {HumanBone::Head, 8, MuscleGroup::Head, MuscleShape::Capsule, HumanBone::Head, 0.35f, 0.13f, 0, 0.07f,
     -60, 70, 70, 40},
    {HumanBone::UpperArmL, 8, MuscleGroup::Arm, MuscleShape::Capsule, HumanBone::LowerArmL, 0, 0.055f, 0,
     0.03f, -178, 60, 60, 120},
    {HumanBone::LowerArmL, 10, MuscleGroup::Arm, MuscleShape::Capsule, HumanBone::HandL, 0.12f, 0.05f, 0,
     0.025f, -150, 5, 70, 5},
    {HumanBone::UpperArmR, 8, MuscleGroup::Arm, MuscleShape::Capsule, HumanBone::LowerArmR, 0, 0.055f, 0,
     0.03f, -178, 60, 60, 120},
    {HumanBone::LowerArmR, 12, MuscleGroup::Arm, MuscleShape::Capsule, HumanBone::HandR, 0.12f, 0.05f, 0,
     0.025f, -150, 5, 70, 5},
}};

} // namespace eng::detail
