#pragma once
// What the crocodile stage looks like, made in code: the big green toy crocodile with its
// jaws open and a row of teeth on the lower jaw, the round play mat and the floor
// cushions the three contestants sit on.
//
// The crocodile faces +z. Its "Head" (a child of the root) nods about the neck; under it
// the lower jaw carries the teeth and "Jaw", the upper jaw, swings about its hinge at the
// back of the mouth (rest: shut; the animator's "Croc_Idle" holds it open, "Croc_Lock"
// snaps it shut).
#include <memory>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace eng {
class Scene;
}

namespace CrocodileDentist {

namespace Palette {
inline const eng::Color skin = eng::Color::rgb(0x3fae3a);
inline const eng::Color skinDark = eng::Color::rgb(0x2a8a2e);
inline const eng::Color belly = eng::Color::rgb(0xb5e06a);
inline const eng::Color gums = eng::Color::rgb(0xf07a8c);
inline const eng::Color tongue = eng::Color::rgb(0xd9435a);
inline const eng::Color throat = eng::Color::rgb(0x6e1a2a);
inline const eng::Color tooth = eng::Color::rgb(0xfdfbf2);
inline const eng::Color eyeWhite = eng::Color::rgb(0xffffff);
inline const eng::Color pupil = eng::Color::rgb(0x161616);
inline const eng::Color floor = eng::Color::rgb(0xc9c3b8);
inline const eng::Color mat = eng::Color::rgb(0x4aa8e0);
inline const eng::Color matRing = eng::Color::rgb(0xf4f1e6);
inline const eng::Color cushion = eng::Color::rgb(0xf2b33d);
inline const eng::Color badTooth = eng::Color::rgb(0xe8262f); // the cheat's tint
} // namespace Palette

// Authored numbers of the toy (metres, degrees).
struct CrocodileLook {
    int teeth = 12;
    float scale = 1;                            // the whole toy
    float headHeight = 0.30f;                   // the neck pivot above the floor
    float headForward = 0.25f;                  // the neck pivot ahead of the root
    float toothRaisedY = 0.08f;                 // a tooth's base on the jaw, standing up
    float toothRowWidth = 0.41f;                // half-width of the row's U
    float toothRowReach = 0.50f;                // how far the U's front runs ahead of its centre
    float toothRowArc = 210;                    // degrees of the U the teeth spread over
    eng::Vec3 toothHitBox{0.14f, 0.22f, 0.14f}; // a tooth's tap target, generous for a thumb
};

struct CrocodileParts {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* head = nullptr;
    eng::SceneObject* jaw = nullptr;
    std::vector<eng::SceneObject*> teeth; // round the U from the crocodile's right to its left
};

// The crocodile at the scene root, with its Animator on the "Crocodile" controller. Each
// tooth has a trigger box for taps; the caller adds its own components.
CrocodileParts BuildCrocodile(eng::Scene& scene, const CrocodileLook& look = {});

// The floor, and the round mat under the crocodile (radius metres).
void BuildFloorAndMat(eng::Scene& scene, float matRadius);
// A round floor cushion at a seat.
eng::SceneObject* BuildCushion(eng::Scene& scene, const eng::Vec3& at);

// The mat's picture: rings on blue, the floor's colour outside the disc.
std::shared_ptr<eng::Image> MatImage(int size = 512);

} // namespace CrocodileDentist
