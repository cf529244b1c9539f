#pragma once
// The dressing routines: put a skin in an outfit on a figure by copying the parts of the
// skin's body template onto it. The shop's previews and every contestant use these.
//   ChangeSkin(viewer, skin, outfit): the hair ("Char_Hair_" part) and "Head" take the
//     template's meshes and materials (and the outfit texture when the skin wears the
//     outfit on its head); "Body" takes the skinned mesh, materials and outfit texture.
// Materials are copied, never shared with the template, so dressing one figure leaves
// every other figure and the template as they were.
#include <memory>
#include <string_view>

#include "data/tables/skin_config.h"
#include "engine/core/image.h"
#include "engine/core/object.h"

namespace Quorrel {

struct SkinDressing {
    // An outfit index outside the skin's outfit list is logged and dressed as entry 0;
    // a skin with no outfits keeps the template's own textures. A missing body template
    // is logged and leaves the figure as it was. Returns false when nothing was dressed.
    static bool ChangeSkin(eng::SceneObject& viewer, const Data::SkinConfig& config, int32_t outfit);
    // The first object (depth first) below viewer and below origin whose name starts with
    // childName and that has a mesh renderer; false when either is missing. texture is
    // put on the viewer part only when isUpdateHead (and texture) are set.
    static bool SetMeshRender(eng::SceneObject& viewer, const eng::SceneObject& origin,
                              std::string_view childName, const std::shared_ptr<eng::Image>& texture,
                              bool isUpdateHead);
    // The object named exactly childName below each; the viewer part always takes texture
    // (when there is one).
    static bool SetSkinnedMeshRenderer(eng::SceneObject& viewer, const eng::SceneObject& origin,
                                       std::string_view childName,
                                       const std::shared_ptr<eng::Image>& texture);
};

} // namespace Quorrel
