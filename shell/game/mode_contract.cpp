/*
 * Connects a mode scene to the game manager. A scene's builder goes into the global registry under
 * its name, ModeEvents hangs the controller's handlers on the game manager's static events, and
 * the reporter is found by walking the scene's objects. The ids returned on attaching are kept,
 * because they are what detaching hands back to the events.
 */
#include "shell/game/mode_contract.h"

#include <algorithm>

#include "shell/game/game_manager.h"

namespace Quorrel {

void RegisterModeScene(const std::string& sceneName, eng::SceneBuilder builder) {
    eng::SceneRegistry& registry = eng::SceneRegistry::global();
    // A known name keeps its index. A new one takes the first index from 2 up that has no name:
    // with 2 and 3 taken, it gets 4.
    int index = registry.has(sceneName) ? registry.buildIndex(sceneName) : 2;
    if (!registry.has(sceneName))
        while (!registry.nameOf(index).empty())
            ++index;
    registry.add(sceneName, index, std::move(builder));
}

const char* ToString(ModeGameState state) {
    switch (state) {
    case ModeGameState::Loading:
        return "Loading";
    case ModeGameState::Ready:
        return "Ready";
    case ModeGameState::Play:
        return "Play";
    case ModeGameState::End:
        return "End";
    }
    return "Loading";
}

namespace {

// Depth first: an object's own components are tried before its children, and the first match ends
// the walk.
const ModeStateReporter* search(const eng::SceneObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* r = eng::componentCast<const ModeStateReporter>(o.component(i))) return r;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* r = search(*o.child(i))) return r;
    return nullptr;
}

} // namespace

void ModeEvents::attach(Handlers h, bool withCheat) {
    // The old ids are about to be overwritten, after which the earlier handlers could no longer be
    // removed.
    detach();
    ids_[0] = GameManager::loadSceneCompleted.add(std::move(h.initialize));
    ids_[1] = GameManager::onClickButtonTapToPlay.add(std::move(h.startGame));
    ids_[2] = GameManager::onClickButtonRevive.add(std::move(h.revive));
    ids_[3] = GameManager::onClickButtonRestartGame.add(std::move(h.resetGame));
    // 0 stands for no cheat handler, and detach() skips it.
    ids_[4] = withCheat && h.cheat ? GameManager::onShowCheat.add(std::move(h.cheat)) : 0;
    attached_ = true;
}

// The events are static: detaching is safe even while the shell is being destroyed.
void ModeEvents::detach() {
    if (!attached_) return;
    GameManager::loadSceneCompleted.remove(ids_[0]);
    GameManager::onClickButtonTapToPlay.remove(ids_[1]);
    GameManager::onClickButtonRevive.remove(ids_[2]);
    GameManager::onClickButtonRestartGame.remove(ids_[3]);
    if (ids_[4]) GameManager::onShowCheat.remove(ids_[4]);
    attached_ = false;
}

const ModeStateReporter* FindModeStateReporter(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (size_t i = 0; i < scene->rootCount(); ++i)
        if (auto* r = search(*scene->root(i))) return r;
    return nullptr;
}

} // namespace Quorrel
