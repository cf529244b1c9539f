#pragma once
// Assembles contestant figures from the procedural parts:
//   a figure: the humanoid skeleton under a root plus the named parts the dressing
//     routines look for: "Body" (skinned, at the root), "Head" and "Char_Hair_<skin>"
//     (on the Head bone) and "Bib" (on the Chest bone);
//   a skin's body template ("Characters/Skin_13"): just "Body", "Head" and
//     "Char_Hair_<skin>" with that skin's meshes and outfit-0 materials, for the dressing
//     routines to copy from.
#include <memory>
#include <string>

#include "data/tables/skin_config.h"
#include "engine/core/object.h"

namespace Quorrel {

namespace parts {
inline constexpr const char* Body = "Body";
inline constexpr const char* Head = "Head";
inline constexpr const char* HairPrefix = "Char_Hair_";
inline constexpr const char* Bib = "Bib";
} // namespace parts

// Builds the skeleton and the parts of skin `skinId` in outfit 0 under root (a template
// or a live object). Returns false when root already has a figure.
bool buildFigure(eng::SceneObject& root, int32_t skinId);
// The parts of a skin, as its body template holds them.
std::unique_ptr<eng::SceneObject> buildSkinBody(int32_t skinId, const std::string& name);
// Registers every skin's bodyTemplate path with eng::Resources (paths already taken are
// replaced: the table names the figure it wants).
void registerSkinBodies(const Data::SkinConfigs& table);
// Puts number (shown as three digits) on the figure's bib; the material becomes the
// figure's own. False when the figure has no bib.
bool setBibNumber(eng::SceneObject& figure, int32_t number);

} // namespace Quorrel
