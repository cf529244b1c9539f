#include "shell/game/mode_contract.h"

#include <algorithm>

namespace Quorrel {

void RegisterModeScene(const std::string& sceneName, eng::SceneBuilder builder) {
    eng::SceneRegistry& registry = eng::SceneRegistry::global();
    int index = registry.has(sceneName) ? registry.buildIndex(sceneName) : 2;
    if (!registry.has(sceneName))
        while (!registry.nameOf(index).empty()) ++index;
    registry.add(sceneName, index, std::move(builder));
}

const char* ToString(ModeGameState state) {
    switch (state) {
    case ModeGameState::Loading: return "Loading";
    case ModeGameState::Ready: return "Ready";
    case ModeGameState::Play: return "Play";
    case ModeGameState::End: return "End";
    }
    return "Loading";
}

namespace {

const ModeStateReporter* search(const eng::SceneObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* r = dynamic_cast<const ModeStateReporter*>(o.component(i))) return r;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* r = search(*o.child(i))) return r;
    return nullptr;
}

} // namespace

const ModeStateReporter* FindModeStateReporter(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (size_t i = 0; i < scene->rootCount(); ++i)
        if (auto* r = search(*scene->root(i))) return r;
    return nullptr;
}

} // namespace Quorrel
