/*
 * Links a mode scene to the shell through ShellEvents alone, without naming the game manager.
 * Registration stores the scene's builder under a build index, ModeEvents subscribes a
 * controller's handlers and remembers their ids for removal, and FindModeController walks a scene
 * to reach its controller through the common base.
 */
#include "shell/mode/mode_contract.h"

#include "shell/mode/shell_events.h"

namespace Quorrel {

void RegisterModeScene(const std::string& sceneName, eng::SceneBuilder builder) {
    eng::SceneRegistry& registry = eng::SceneRegistry::global();
    // Registering again reuses the name's index, so it stays stable. A new name searches upward
    // from 2 for an index without a name: if 2 is taken and 3 is free, it gets 3.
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
    // Reached only by a value outside the four, such as a mode's own state cast to this type.
    return "Loading";
}

namespace {

ModeControllerBase* search(const eng::SceneObject& o) {
    // ModeControllerBase is a separate base beside the component class, so a run-time cast is
    // needed to cross from one to the other.
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* m = dynamic_cast<ModeControllerBase*>(o.component(i))) return m;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* m = search(*o.child(i))) return m;
    return nullptr;
}

} // namespace

ModeControllerBase* FindModeController(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (size_t i = 0; i < scene->rootCount(); ++i)
        if (auto* m = search(*scene->root(i))) return m;
    return nullptr;
}

void ModeEvents::attach(Handlers h, bool withCheat) {
    // Makes attaching twice harmless: without it each event would call the controller twice, and
    // the first ids would be lost.
    detach();
    ids_[0] = ShellEvents::loadSceneCompleted.add(std::move(h.initialize));
    ids_[1] = ShellEvents::onClickButtonTapToPlay.add(std::move(h.startGame));
    ids_[2] = ShellEvents::onClickButtonRevive.add(std::move(h.revive));
    ids_[3] = ShellEvents::onClickButtonRestartGame.add(std::move(h.resetGame));
    ids_[4] = withCheat && h.cheat ? ShellEvents::onShowCheat.add(std::move(h.cheat)) : 0;
    attached_ = true;
}

// The events are static: detaching is safe even while the shell is being destroyed.
void ModeEvents::detach() {
    // A second call, or one on a fresh copy, stops here and removes nothing.
    if (!attached_) return;
    ShellEvents::loadSceneCompleted.remove(ids_[0]);
    ShellEvents::onClickButtonTapToPlay.remove(ids_[1]);
    ShellEvents::onClickButtonRevive.remove(ids_[2]);
    ShellEvents::onClickButtonRestartGame.remove(ids_[3]);
    if (ids_[4]) ShellEvents::onShowCheat.remove(ids_[4]);
    attached_ = false;
}

} // namespace Quorrel
