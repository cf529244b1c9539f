// GameManager: what modes and screens call — clock, tutorial freeze, bot names and skins,
// mode popups, sound settings and the mode's own canvases.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"

namespace Quorrel {

using Orvane::UI::CanvasManager;

namespace {

// The HUD, open or cached; null before it was first made.
IGamePlayMenu* hud() {
    return dynamic_cast<IGamePlayMenu*>(CanvasManager::GetMenu(GlobalInfo::GamePlayMenu, false));
}

} // namespace

void GameManager::SetClock(float timeLeft, bool withSound) {
    // Kept even when there is no HUD yet, so RoutineLoadingCompleted can pass it on when it opens
    // one.
    clockShown_ = timeLeft;
    if (IGamePlayMenu* h = hud()) h->SetClock(timeLeft);
    if (withSound) SoundHooks::Get().PlayTimeCountdownSFX(timeLeft);
}

// Freezes time and sound just as PauseGame does, so FinishTutorial has to follow or the game stays
// at time scale 0.
void GameManager::StartTutorial() {
    if (IGamePlayMenu* h = hud()) h->ShowTutorial();
    SoundHooks::Get().PauseAll();
    engine().time().timeScale = 0;
}

void GameManager::FinishTutorial() {
    if (IGamePlayMenu* h = hud()) h->HideTutorial();
    SoundHooks::Get().UnpauseAll();
    engine().time().timeScale = 1;
}

// Draws names from a copy of the table and removes each one drawn, so none repeats until the copy
// is used up. A size of 0 or less gives an empty list.
std::vector<std::string> GameManager::GetUsersName(int32_t size) {
    std::vector<std::string> pool = names;
    std::vector<std::string> picked;
    if (size > static_cast<int32_t>(pool.size())) {
        eng::log::warn("{} bot names asked for, the name table has {}; names will repeat", size, pool.size());
    }
    const double home = static_cast<double>(homeNameCount);
    while (static_cast<int32_t>(picked.size()) < size) {
        // Once every name is used, the names go round again rather than running out.
        if (pool.empty()) pool = names;
        // Still empty after the refill means the table itself has no names. Leaving here prevents
        // an endless loop, and the caller gets fewer names than asked for.
        if (pool.empty()) break;
        const double n = static_cast<double>(picked.size());
        // The stretch of the pool to draw from widens with the square of the draw, so early picks
        // favour the front. With homeNameCount 10 the bounds are 10, 40, 90, each held to the last
        // position left. Working in double and taking the minimum first keeps the cast to int in
        // range.
        const double window = std::floor((n + 1) * (n + 1) * home);
        const int upper = static_cast<int>(std::min(window, static_cast<double>(pool.size() - 1)));
        const int index = eng::Random::global().range(0, upper);
        picked.push_back(pool[static_cast<size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return picked;
}

std::string GameManager::GetRandomUserName() {
    if (userNames.empty()) return "Player";
    // Picks a row first and then a name in it, so names in short lists come up more often: one in
    // a list of 2 is five times as likely as one in a list of 10.
    const UserName& row =
        userNames[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(userNames.size())))];
    if (row.NameList.empty()) return "Player";
    return row
        .NameList[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(row.NameList.size())))];
}

int32_t GameManager::GetRandomSkinForAi() {
    if (skinRandom.empty()) return 0;
    return skinRandom[static_cast<size_t>(
        eng::Random::global().range(0, static_cast<int>(skinRandom.size())))];
}

const Data::SkinConfig& GameManager::GetPlayerSkin() {
    return GlobalInfo::SkinConfigs.GetSkin(PlayerData().currentSkinId());
}

const UserData& GameManager::PlayerData() {
    // Stands in when no manager exists, so callers get a default record to read. Otherwise the
    // reference points into the manager and must not outlive it.
    static const UserData fresh;
    const GameManager* gm = Find();
    return gm ? gm->userData : fresh;
}

const Data::SkinConfig& GameManager::GetRandomSkin() {
    GameManager* gm = Find();
    // Without a manager, skin id 0 is used, the same id GetRandomSkinForAi gives for an empty
    // list.
    return GlobalInfo::SkinConfigs.GetSkin(gm ? gm->GetRandomSkinForAi() : 0);
}

void GameManager::ShowModeLockedPopup(const GamePlayConfig& selected,
                                      const std::optional<GamePlayConfig>& fallback) {
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::ModeLockedPopup)) return;
    // The second slot is present even without a fallback mode, holding an empty any, so the
    // positions do not shift for the popup.
    Orvane::UI::InitParams params{selected, std::any()};
    if (fallback) params[1] = *fallback;
    CanvasManager::Push(GlobalInfo::ModeLockedPopup, params);
}

void GameManager::NewModeUnlocked(const GamePlayConfig& row) {
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::UnlockModePopup)) return;
    CanvasManager::Push(GlobalInfo::UnlockModePopup, {row});
}

void GameManager::SetMusic(bool on) {
    userData.setMusicTrack(on);
    SoundHooks::Get().SetMusic(on);
}

void GameManager::SetSFX(bool on) {
    userData.setSfxTrack(on);
    SoundHooks::Get().SetSFX(on);
}

// Rebuilds the list that ShowInGameCanvas and HideInGameCanvas work on. It covers the scenes
// loaded at the time of the call, so it has to run again after a mode scene is replaced.
void GameManager::FindInGameCanvas() {
    inGameCanvas.clear();
    const eng::SceneObject* stack = nullptr;
    if (auto* cm = CanvasManager::Find()) stack = cm->object();
    for (const auto& scene : engine().scenes().loaded()) {
        // The resident scene holds the platform's own views (the banner, store sheets,
        // the console), which on a phone are no canvases of the game's to hide.
        if (scene.get() == engine().scenes().resident()) continue;
        std::vector<eng::Canvas*> found;
        scene->findComponents<eng::Canvas>(found, true);
        for (eng::Canvas* c : found) {
            // Canvases under the canvas manager are left out; otherwise hiding the mode's canvases
            // at a result would hide the result popup too.
            if (stack && (c->object() == stack || c->object()->isChildOf(stack))) continue;
            // Only these two modes are collected, so canvases of other kinds stay visible when the
            // list is hidden.
            if (c->mode == eng::CanvasMode::Overlay || c->mode == eng::CanvasMode::ScreenCamera)
                inGameCanvas.push_back(c);
        }
    }
}

void GameManager::ShowInGameCanvas() {
    for (auto& c : inGameCanvas)
        if (eng::Canvas* canvas = c.get()) canvas->setEnabled(true);
}

void GameManager::HideInGameCanvas() {
    for (auto& c : inGameCanvas)
        if (eng::Canvas* canvas = c.get()) canvas->setEnabled(false);
}

} // namespace Quorrel
