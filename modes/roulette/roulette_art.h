#pragma once
// What the revolver's room looks like, made in code: the six-chamber revolver (its crane
// swings out and its cylinder turns, a bullet model in each chamber), the copy each
// contestant holds, the small table, the two chairs and the lamp over them.
//
// The revolver's barrel points along its +z, its grip down. "Crane" swings the cylinder
// out to the side about an axis along the barrel; "Cylinder" turns on its own axis. Both
// rest closed; the animator's "Pistol_Reload_N" swings the crane out with chamber N-1 at
// the top, spins the cylinder and closes it.
#include <array>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace eng {
class Scene;
}

namespace RussianRoulette {

namespace Palette {
inline const eng::Color steel = eng::Color::rgb(0x3b3f47);
inline const eng::Color steelLight = eng::Color::rgb(0x7a808c);
inline const eng::Color bore = eng::Color::rgb(0x101114);
inline const eng::Color grip = eng::Color::rgb(0x7b4a2a);
inline const eng::Color brass = eng::Color::rgb(0xe0ad45);
inline const eng::Color copper = eng::Color::rgb(0xc8733a);
inline const eng::Color floor = eng::Color::rgb(0x3d4352);
inline const eng::Color wall = eng::Color::rgb(0x566079);
inline const eng::Color wood = eng::Color::rgb(0x9a6a3f);
inline const eng::Color woodDark = eng::Color::rgb(0x6e4628);
inline const eng::Color cloth = eng::Color::rgb(0x2f6b4f);
inline const eng::Color shade = eng::Color::rgb(0x284a3a);
inline const eng::Color bulb = eng::Color::rgb(0xffe7a0);
} // namespace Palette

inline constexpr int kChambers = 6;

struct RevolverParts {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* crane = nullptr;
    eng::SceneObject* cylinder = nullptr;
    std::array<eng::SceneObject*, kChambers> bullets{}; // hidden; chamber k at k * 60 degrees
};

// The revolver with its Animator on the "Revolver" controller, under parent (or at the
// scene root), scaled by scale.
RevolverParts BuildRevolver(eng::Scene& scene, eng::SceneObject* parent, float scale = 1);
// The closed revolver as one mesh (what a contestant holds), muzzle along +z.
eng::MeshPtr HeldRevolverMesh();
// Places a held revolver, a child of a figure's right hand ("Hand_R"), with its grip in
// the palm and, in the seated pull ("Sitting_Gun", "Sitting_Shot"), its muzzle at the
// temple.
void PlaceInRightHand(eng::SceneObject& gun, float scale = 1.2f);

struct RoomDef {
    float seatGap = 1.5f;       // m between the two seats, along z
    float tableHeight = 0.72f;  // m
    float seatHeight = 0.44f;   // m, the chair's seat top
    eng::Vec3 lamp{0, 2.3f, 0}; // m, the shade over the table
};

// The floor and walls, the table between the seats (centred on the origin), the chairs
// at z = -seatGap/2 (facing +z) and +seatGap/2 (facing -z), and the lamp.
void BuildRoom(eng::Scene& scene, const RoomDef& def = {});

} // namespace RussianRoulette
