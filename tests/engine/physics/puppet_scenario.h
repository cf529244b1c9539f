/*
 * Builds a floor and a grid of jointed figures, then moves their joint targets along sine waves.
 * Call build first, then animate with the step number before each physics step. The parts table
 * drives the construction: its order fixes the index of each body, and each part after the pelvis
 * adds one joint to an earlier part. Nothing here steps the world, so the caller sets the pace.
 */
#pragma once
// A stand-in for active-ragdoll puppets: twelve capsule and box bodies joined by six-axis
// joints with angular drives, standing on a floor. Shared by the physics tests and the
// physics benchmark.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace physics_scenario {

using namespace eng;

// Bodies follow the order of the parts table. The pelvis has no muscle, so there are 12 bodies and
// 11 muscles, and muscles[m] sits on bodies[m + 1].
struct Puppet {
    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> muscles;
};

struct PuppetScene {
    std::vector<Puppet> puppets;

    // Authored numbers of the stand-in figure.
    static constexpr float kMuscleSpring = 400; // N·m/rad
    static constexpr float kMuscleDamper = 20;  // N·m·s/rad
    static constexpr float kSpacing = 1.5f;     // metres between figures
    static constexpr int kPuppetLayer = 9;

    // Appends to puppets and creates a floor each time, so a second call would put new figures on
    // top of the first ones. Figures stand four to a row: number 5 goes to column 1, row 1, at
    // (1.5, 0, 1.5).
    void build(Scene& scene, int count, int bodyIterations = 0) {
        SceneObject* floor = scene.create("Floor");
        floor->setPosition({0, -0.5f, 0});
        floor->add<BoxCollider>(Vec3{60, 1, 60});
        for (int i = 0; i < count; ++i)
            puppets.push_back(makePuppet(scene, {(i % 4) * kSpacing, 0, (i / 4) * kSpacing}, bodyIterations));
    }

    // Muscle targets follow a little "animation", as a puppet follows its animator.
    void animate(int64_t step) {
        // Time comes from the step number and not from a clock, so each run gives the same motion.
        const float t = static_cast<float>(step) * 0.02f;
        for (size_t p = 0; p < puppets.size(); ++p)
            for (size_t m = 0; m < puppets[p].muscles.size(); ++m) {
                // Neighbouring muscles and figures are 1 radian apart, so they do not all push in
                // unison. The resulting swings of 20 and 10 degrees stay inside the joint limits
                // set in makePuppet.
                const float phase = t * 3.0f + static_cast<float>(m + p);
                puppets[p].muscles[m]->setTargetRotation(
                    eulerDegrees({20 * std::sin(phase), 0, 10 * std::cos(phase)}));
            }
    }

  private:
    struct PartDef {
        const char* name;
        // A parent must stand earlier in the table than its children, because makePuppet looks it
        // up among the bodies already made.
        int parent;  // index in the figure, -1 for the pelvis
        Vec3 offset; // from the figure's feet, metres
        bool box;
        // For a capsule, z is cast to an int axis: the head's {0.11, 0.28, 1} is a radius of 0.11
        // and a height of 0.28 along y. The arms use axis 0 and lie along x.
        Vec3 size; // box size, or (radius, height, axis) for a capsule
        float mass;
    };

    Puppet makePuppet(Scene& scene, const Vec3& at, int bodyIterations) {
        static const PartDef parts[] = {
            {"Pelvis", -1, {0, 1.0f, 0}, true, {0.3f, 0.2f, 0.2f}, 10},
            {"Spine", 0, {0, 1.2f, 0}, true, {0.3f, 0.2f, 0.18f}, 8},
            {"Chest", 1, {0, 1.42f, 0}, true, {0.34f, 0.24f, 0.2f}, 10},
            {"Head", 2, {0, 1.68f, 0}, false, {0.11f, 0.28f, 1}, 4},
            {"UpperArmL", 2, {-0.32f, 1.45f, 0}, false, {0.06f, 0.3f, 0}, 2},
            {"LowerArmL", 4, {-0.62f, 1.45f, 0}, false, {0.05f, 0.3f, 0}, 1.5f},
            {"UpperArmR", 2, {0.32f, 1.45f, 0}, false, {0.06f, 0.3f, 0}, 2},
            {"LowerArmR", 6, {0.62f, 1.45f, 0}, false, {0.05f, 0.3f, 0}, 1.5f},
            {"UpperLegL", 0, {-0.1f, 0.7f, 0}, false, {0.08f, 0.42f, 1}, 5},
            {"LowerLegL", 8, {-0.1f, 0.26f, 0}, false, {0.07f, 0.44f, 1}, 3.5f},
            {"UpperLegR", 0, {0.1f, 0.7f, 0}, false, {0.08f, 0.42f, 1}, 5},
            {"LowerLegR", 10, {0.1f, 0.26f, 0}, false, {0.07f, 0.44f, 1}, 3.5f},
        };
        Puppet p;
        for (const PartDef& d : parts) {
            SceneObject* o = scene.create(d.name);
            o->setPosition(at + d.offset);
            o->setLayer(kPuppetLayer);
            if (d.box)
                o->add<BoxCollider>(d.size);
            else
                o->add<CapsuleCollider>(d.size.x, d.size.y, static_cast<int>(d.size.z));
            RigidbodyDef def;
            def.mass = d.mass;
            def.solverIterations = bodyIterations;
            def.maxAngularVelocity = 20;
            Rigidbody* body = o->add<Rigidbody>(def);
            p.bodies.push_back(body);
            // The root keeps no joint, but its body is already stored, so the parent indices still
            // match the table.
            if (d.parent < 0) continue;
            Rigidbody* parent = p.bodies[static_cast<size_t>(d.parent)];
            ConfigurableJointDef j;
            j.connectedBody = parent;
            // Halfway between the two centres, in the part's own space. For the spine at 1.2 and
            // the pelvis at 1.0 that is a height of 1.1, or (0, -0.1, 0) locally. The part must
            // already be in position for this to come out right.
            j.anchor = o->inverseTransformPoint(glm::mix(o->position(), parent->object()->position(), 0.5f));
            j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
            j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Limited;
            // X takes separate low and high bounds, while Y and Z take one value for both
            // directions.
            j.lowAngularXLimit = -60;
            j.highAngularXLimit = 60;
            j.angularYLimit = 30;
            j.angularZLimit = 40;
            j.angularDrive = {kMuscleSpring, kMuscleDamper};
            p.muscles.push_back(o->add<ConfigurableJoint>(j));
        }
        return p;
    }
};

} // namespace physics_scenario
