/*
 * Copies the skeleton's skinning matrices into the renderer on the same object, once on enable and
 * then at each end of frame until disabled.
 */
#include "gameplay/avatar/bone_palette.h"

#include "engine/anim/skeleton.h"
#include "engine/render/components.h"

namespace Quorrel {

void BonePalette::refresh() {
    auto* renderer = object()->get<eng::MeshRenderer>();
    auto* skeleton = object()->getInParent<eng::Skeleton>();
    // Nothing is copied while a piece is absent or the mesh is unskinned; the next frame tries
    // again.
    if (!renderer || !skeleton || !renderer->mesh || !renderer->mesh->skinned()) return;
    if (!skeleton->bound()) skeleton->bind();
    renderer->bones.resize(static_cast<size_t>(skeleton->boneCount()));
    skeleton->skinMatrices(renderer->bones.data(), skeleton->boneCount());
}

void BonePalette::onEnable() {
    refresh();
    copying_ = startRoutine(copyEachFrame());
}

void BonePalette::onDisable() {
    stopRoutine(copying_);
}

eng::Routine BonePalette::copyEachFrame() {
    for (;;) {
        co_await eng::wait::endOfFrame();
        refresh();
    }
}

} // namespace Quorrel
