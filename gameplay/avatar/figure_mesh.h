#pragma once
// The contestant's low-poly parts, built in code for the humanoid skeleton (1.8 m):
//   Body   skinned to the skeleton, each piece rigidly on its bone: tracksuit, hands,
//          neck, shoes (figure-root space, bind pose)
//   Head   the head with ears, nose and the painted face (Head-bone space)
//   Hair   one variant per hair style or headwear (Head-bone space)
//   Bib    the number plate on the chest (Chest-bone space)
// All sample the figure atlas (avatar_texture.h); the bib samples its own plate texture.
#include "engine/render/mesh.h"
#include "gameplay/avatar/avatar_look.h"

namespace Quorrel {

namespace figure {
inline constexpr float kHeadRadius = 0.2f;   // metres; the head is about a fifth of the height
inline constexpr float kHeadCentreY = 0.17f; // above the Head bone
} // namespace figure

// build: torso width factor of the skin (SkinLook::build).
eng::MeshPtr buildBodyMesh(float build);
eng::MeshPtr buildHeadMesh();
eng::MeshPtr buildHairMesh(HairStyle style);
eng::MeshPtr buildBibMesh();

} // namespace Quorrel
