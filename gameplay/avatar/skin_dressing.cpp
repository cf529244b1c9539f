/*
 * Dresses a figure by finding matching parts below it and below a skin's body template, then
 * copying mesh and material across. ChangeSkin loads the template, picks the outfit texture and
 * runs the two setters for hair, head and body. Each part stands alone: one that is absent on
 * either side is skipped and the others are still dressed.
 */
#include "gameplay/avatar/skin_dressing.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/components.h"
#include "gameplay/avatar/avatar_figure.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/avatar/bone_palette.h"

namespace Quorrel {

namespace {
using eng::MeshRenderer;
using eng::SceneObject;

// Tests a child before its descendants and never tests root itself. A matching name without a mesh
// renderer is not accepted, but the search still goes on below it.
template <typename Match> SceneObject* findPart(const SceneObject& root, const Match& match) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        SceneObject* c = root.child(i);
        if (match(c->name()) && c->get<MeshRenderer>()) return c;
        if (SceneObject* deeper = findPart(*c, match)) return deeper;
    }
    return nullptr;
}

void copyPart(SceneObject& to, const SceneObject& from, const std::shared_ptr<eng::Image>& texture,
              bool applyTexture) {
    auto* dst = to.get<MeshRenderer>();
    const auto* src = from.get<MeshRenderer>();
    dst->mesh = src->mesh;
    // A fresh material per part keeps the texture set next from reaching the template or other
    // figures. A source without a material gives a default one.
    dst->material = std::make_shared<eng::Material>(src->material ? *src->material : eng::Material{});
    if (applyTexture && texture) dst->material->texture = texture;
    // Runs after the mesh is replaced, so the palette refreshes with the new one in place.
    if (auto* palette = to.get<BonePalette>()) palette->refresh();
}
} // namespace

bool SkinDressing::SetMeshRender(SceneObject& viewer, const SceneObject& origin, std::string_view childName,
                                 const std::shared_ptr<eng::Image>& texture, bool isUpdateHead) {
    const auto prefix = [childName](const std::string& n) {
        return std::string_view(n).starts_with(childName);
    };
    SceneObject* to = findPart(viewer, prefix);
    const SceneObject* from = findPart(origin, prefix);
    // Both parts are looked up before anything is written, so a failure leaves the viewer's part
    // untouched.
    if (!to || !from) return false;
    copyPart(*to, *from, texture, isUpdateHead);
    return true;
}

bool SkinDressing::SetSkinnedMeshRenderer(SceneObject& viewer, const SceneObject& origin,
                                          std::string_view childName,
                                          const std::shared_ptr<eng::Image>& texture) {
    const auto exact = [childName](const std::string& n) { return n == childName; };
    SceneObject* to = findPart(viewer, exact);
    const SceneObject* from = findPart(origin, exact);
    if (!to || !from) return false;
    copyPart(*to, *from, texture, true);
    return true;
}

bool SkinDressing::ChangeSkin(SceneObject& viewer, const Data::SkinConfig& config, int32_t outfit) {
    const SceneObject* origin = eng::Resources::global().loadTemplate(config.bodyTemplate);
    if (!origin) {
        eng::log::warn("skin {} ('{}'): no body template '{}'; the figure keeps its look", config.id,
                       config.name, config.bodyTemplate);
        return false;
    }
    std::shared_ptr<eng::Image> texture;
    if (!config.outfitConfigs.empty()) {
        size_t index = 0;
        // The sign is tested before the cast, which would turn -1 into a huge index. With 3
        // outfits, 0 to 2 are accepted; 3 or -1 logs and keeps index 0.
        if (outfit >= 0 && static_cast<size_t>(outfit) < config.outfitConfigs.size()) {
            index = static_cast<size_t>(outfit);
        } else {
            eng::log::warn("skin {} has no outfit {} ({} outfits); dressing outfit 0", config.id, outfit,
                           config.outfitConfigs.size());
        }
        texture = AvatarTextures::global().get(config.outfitConfigs[index].outfitTexture);
    }
    bool dressed = SetMeshRender(viewer, *origin, parts::HairPrefix, texture, config.isUseHead);
    // The call stands left of || so that it runs even when the hair was already dressed; the other
    // way round, short-circuiting would skip the head.
    dressed = SetMeshRender(viewer, *origin, parts::Head, texture, config.isUseHead) || dressed;
    dressed = SetSkinnedMeshRenderer(viewer, *origin, parts::Body, texture) || dressed;
    return dressed;
}

} // namespace Quorrel
