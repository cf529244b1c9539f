/*
 * Builds avatar objects out of generated meshes and per-skin textures. Live figures and body
 * templates share addParts, which differs only in where it hangs the head and hair: on the Head
 * bone for a figure, on the root for a template. Meshes are cached and shared, while each renderer
 * gets a material of its own, so retexturing one part leaves the others alone.
 */
#include "gameplay/avatar/avatar_figure.h"

#include <fmt/format.h>

#include "engine/anim/skeleton.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/components.h"
#include "gameplay/avatar/avatar_look.h"
#include "gameplay/avatar/avatar_texture.h"
#include "gameplay/avatar/bone_palette.h"
#include "gameplay/avatar/figure_mesh.h"

namespace Quorrel {

namespace {
using eng::MeshRenderer;

eng::MaterialPtr atlasMaterial(const std::shared_ptr<eng::Image>& texture) {
    auto m = std::make_shared<eng::Material>();
    m->texture = texture;
    return m;
}

std::string hairName(int32_t skinId) {
    // Ids are padded to two digits: 3 gives "Char_Hair_03" and 13 gives "Char_Hair_13". Lookups by
    // name must use the same form.
    return fmt::format("{}{:02}", parts::HairPrefix, skinId);
}

// Meshes are shared by every figure of a skin; built once each.
struct SkinMeshes {
    eng::MeshPtr body, head, hair;
};
const SkinMeshes& meshesFor(int32_t skinId) {
    static std::unordered_map<int32_t, SkinMeshes> cache;
    // The reference handed out stays valid as the cache grows, since an unordered_map does not
    // move its elements. The key is the raw id, so two ids that wrap to the same look still get
    // separate meshes.
    auto& slot = cache[skinId];
    if (!slot.body) {
        const SkinLook look = skinLook(skinId);
        slot.body = buildBodyMesh(look.build);
        slot.head = buildHeadMesh();
        slot.hair = buildHairMesh(look.hairStyle);
    }
    return slot;
}

void addParts(eng::SceneObject& bodyParent, eng::SceneObject& headParent, int32_t skinId) {
    const SkinMeshes& m = meshesFor(skinId);
    const auto texture = AvatarTextures::global().atlasFor(skinId, 0);
    eng::SceneObject* body = bodyParent.createChild(parts::Body);
    auto* r = body->add<MeshRenderer>(m.body, atlasMaterial(texture));
    r->castShadow = true;
    r->shadowRadius = 0.42f;
    body->add<BonePalette>();
    headParent.createChild(parts::Head)->add<MeshRenderer>(m.head, atlasMaterial(texture));
    headParent.createChild(hairName(skinId))->add<MeshRenderer>(m.hair, atlasMaterial(texture));
}
} // namespace

bool buildFigure(eng::SceneObject& root, int32_t skinId) {
    // The skeleton marks a finished figure; a second call changes nothing.
    if (root.get<eng::Skeleton>()) return false;
    eng::Skeleton* skeleton = eng::Skeleton::build(root);
    eng::SceneObject* head = skeleton->bone(eng::bones::Head);
    eng::SceneObject* chest = skeleton->bone(eng::bones::Chest);
    addParts(root, *head, skinId);
    static const eng::MeshPtr bibMesh = buildBibMesh();
    eng::SceneObject* bib = chest->createChild(parts::Bib);
    // The bib starts with number 0 until setBibNumber replaces its material.
    bib->add<MeshRenderer>(bibMesh, atlasMaterial(AvatarTextures::global().bib(0)));
    return true;
}

std::unique_ptr<eng::SceneObject> buildSkinBody(int32_t skinId, const std::string& name) {
    auto root = std::make_unique<eng::SceneObject>(name);
    addParts(*root, *root, skinId);
    return root;
}

void registerSkinBodies(const Data::SkinConfigs& table) {
    for (const Data::SkinConfig& skin : table.Skins) {
        if (skin.bodyTemplate.empty()) {
            eng::log::warn("skin {} names no body template; it keeps the figure it has", skin.id);
            continue;
        }
        const int32_t id = skin.id;
        // The template's own textures follow the skin's first outfit entry when it names one.
        const std::string texturePath =
            skin.outfitConfigs.empty() ? std::string() : skin.outfitConfigs[0].outfitTexture;
        // The builder may run after the table is gone, so it captures copies, not the skin
        // reference. The root is named after the last path segment: "Characters/Skin_13" gives
        // "Skin_13". A path without a slash is used whole, because npos + 1 wraps to 0.
        eng::Resources::global().addTemplate(skin.bodyTemplate, [id, texturePath, path = skin.bodyTemplate] {
            auto root = buildSkinBody(id, path.substr(path.rfind('/') + 1));
            // Replaces the texture that addParts chose on the body, head and hair alike. Their
            // materials were made for this root, so no other figure changes.
            if (!texturePath.empty()) {
                const auto texture = AvatarTextures::global().get(texturePath);
                std::vector<MeshRenderer*> renderers;
                root->getAllInChildren(renderers, true);
                for (MeshRenderer* r : renderers)
                    r->material->texture = texture;
            }
            return root;
        });
    }
}

bool setBibNumber(eng::SceneObject& figure, int32_t number) {
    eng::SceneObject* bib = figure.findDeep(parts::Bib);
    auto* r = bib ? bib->get<MeshRenderer>() : nullptr;
    if (!r) return false;
    // A new material is assigned because writing to the current one would change the number on
    // every bib sharing it.
    r->material = atlasMaterial(AvatarTextures::global().bib(number));
    return true;
}

} // namespace Quorrel
