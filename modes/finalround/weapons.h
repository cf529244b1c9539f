#pragma once
// The final round's melee weapons: low-poly models (a baseball bat, a steel pipe, a
// plank) held in the right hand, and the swing variants they strike with, on the
// avatar's melee clips.
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "gameplay/arena/fighter_template.h"

namespace FinalRound {

enum class WeaponModel { Bat, Pipe, Plank };

// The model with its grip at the origin, along +y (vertex colours on a white material).
eng::MeshPtr WeaponMesh(WeaponModel model);
eng::MaterialPtr WeaponMaterial();

// The four swings: side swings both ways, an overhead blow and a thrust.
std::vector<Quorrel::Arena::SwingDef> SwingVariants();

} // namespace FinalRound
