#pragma once
// Builds one authored candy in a scene: "Base" and "Inner" split into fragments, the
// shape's collider "Inner_Collider" (tag "Star"), the groove "st" of small trigger pieces
// (tag "Path") laid along the outline, and three crack decals under "Cracks".
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "modes/dalgona/candy_controller.h"
#include "modes/dalgona/candy_shapes.h"

namespace Dalgona_Candy {

struct CandyMaterials {
    eng::MaterialPtr plate;
    eng::MaterialPtr groove;
    std::vector<eng::MaterialPtr> cracks; // one decal each, at least three
    static CandyMaterials Make();
};

struct CandyBuildDef {
    int baseFragments = 10; // wedges of the plate, each split in two
    int innerFragments = 6; // wedges of the shape, each split in two
    int grooveLive = 1;     // touches each groove piece takes
    uint32_t seed = 1;      // where the fragments' cuts fall
};

// The candy, inactive, under parent; its centre at candyCentre (world), facing -x.
DalgonaCandy_CandyController* BuildCandy(eng::Scene& scene, eng::SceneObject* parent, const CandyShape& shape,
                                         const CandyMaterials& materials, const eng::Vec3& candyCentre,
                                         const CandyBuildDef& def = {});

} // namespace Dalgona_Candy
