#pragma once
// The hunter's gun: a compact automatic rifle, low-poly, its grip at the origin and its
// barrel along +z.
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace MissionShooter {

eng::MeshPtr GunMesh();
eng::MaterialPtr GunMaterial();
// Where the barrel ends, from the grip (m).
inline constexpr eng::Vec3 kMuzzleOffset{0, 0.09f, 0.73f};

} // namespace MissionShooter
