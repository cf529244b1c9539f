// GameManager: which level comes next, and loading its scene over the resident scene.
#include <algorithm>

#include "data/remote/game_remote_config.h"
#include "data/tables/sort_string.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/game/sound_hooks.h"

namespace Quorrel {

using Orvane::UI::CanvasManager;
using Orvane::UI::eUILayer;

namespace {

constexpr float kSceneSettle = 2; // seconds after a new scene loads before it is set up
constexpr float kCoverLinger = 1; // seconds the loading cover stays after the set-up

bool isShown(const char* identifier) {
    return CanvasManager::IsSpecificUIShown(identifier) != nullptr;
}

} // namespace

// Sets showListGame, which RoutineLoadingCompleted reads later to choose between the home menu and
// the HUD. A first-time player goes straight into play and leaves the countdown untouched.
void GameManager::CheckShowMenu() {
    if (userData.firstTimePlayingGame()) {
        showListGame = false;
        return;
    }
    const double b = GameRemoteConfig::BackToMain;
    // With 0 the menu comes up only when there is a mode the player has enough wins to unlock but
    // has not unlocked yet.
    if (b == 0) {
        showListGame = CheckIsNewModeUnlock();
    } else if (b == 1) {
        showListGame = true;
    } else if (b > 1) {
        // countBackToMain holds how many more calls go without the menu. With a value of 5, the
        // call that shows the menu sets it to 5, the next five calls count it down to 0 and hide
        // the menu, and the sixth shows it again. A fraction is cut off, so 2.5 counts as 2.
        if (countBackToMain > 0) {
            --countBackToMain;
            showListGame = false;
        } else {
            countBackToMain = static_cast<int32_t>(b);
            showListGame = true;
        }
    }
    // Other values (below 1, not 0) keep the previous choice.
}

bool GameManager::CheckIsNewModeUnlock() const {
    // A mode counts as newly unlockable when its record is still locked, its row is ready and the
    // player's total wins have reached requireBadge. Rows without a record are passed over.
    for (const GamePlayConfig& row : GlobalInfo::GamePlayConfigs.Items) {
        const GamePlayUnlock* u = userData.GetMode(row.modeName);
        if (u && !u->isUnlocked && row.isReady && row.requireBadge <= userData.countWin()) return true;
    }
    return false;
}

// Draws a mode from a bag of row positions and takes it out, so a mode does not come round again
// until the bag has run dry. The bag is kept between calls, so a mode unlocked in the meantime
// joins only at the next refill.
void GameManager::LoadRandomLevelUnlocked() {
    CheckShowMenu();
    const auto& items = GlobalInfo::GamePlayConfigs.Items;
    if (!levelActive || levelActive->empty()) {
        levelActive.emplace();
        for (size_t i = 0; i < items.size(); ++i) {
            const GamePlayUnlock* u = userData.GetMode(items[i].modeName);
            if (items[i].isReady && u && u->isUnlocked) levelActive->push_back(static_cast<int32_t>(i));
        }
    }
    if (levelActive->empty()) {
        eng::log::error("No mode is both unlocked and ready; loading the saved level instead");
        LoadLevel();
        return;
    }
    // A first-time player gets the front of the bag, which after a fresh fill is the first
    // unlocked and ready row in table order, not a random one.
    const int pick = userData.firstTimePlayingGame()
                         ? 0
                         : eng::Random::global().range(0, static_cast<int>(levelActive->size()));
    const int32_t index = (*levelActive)[static_cast<size_t>(pick)];
    // The position must be stored before LoadLevel, which takes no argument and reads the mode to
    // load back from the record.
    userData.setCurlevelId(index);
    if (static_cast<size_t>(index) < items.size())
        userData.UnlockMode(items[static_cast<size_t>(index)].modeName);
    levelActive->erase(levelActive->begin() + pick);
    LoadLevel();
}

// Unlike LoadRandomLevelUnlocked, this draws from the ready modes whether unlocked or not, and
// unlocks the one it draws. Its bag lasts for one call, so the same mode can come twice in a row.
void GameManager::LoadRandomLevel() {
    CheckShowMenu();
    const auto& items = GlobalInfo::GamePlayConfigs.Items;
    std::vector<int32_t> bag;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].isReady) bag.push_back(static_cast<int32_t>(i));
    if (bag.empty()) {
        eng::log::error("No mode is ready; loading the saved level instead");
        LoadLevel();
        return;
    }
    const int32_t index =
        bag[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(bag.size())))];
    userData.setCurlevelId(index);
    userData.UnlockMode(items[static_cast<size_t>(index)].modeName);
    LoadLevel();
}

void GameManager::LoadLevel() {
    CheckShowMenu();
    if (!isShown(GlobalInfo::LoadingPopup)) CanvasManager::Push(GlobalInfo::LoadingPopup);
    const auto& items = GlobalInfo::GamePlayConfigs.Items;
    // This return must stay ahead of the clamp below, whose upper bound would be -1 for an empty
    // table.
    if (items.empty()) {
        eng::log::error("The mode table is empty; showing the home menu");
        StartLoadScene("");
        return;
    }
    // A saved position may not fit the present table. With 8 rows, a saved 11 becomes 7 and a
    // saved -1 becomes 0.
    const size_t index = static_cast<size_t>(
        std::clamp<int32_t>(userData.curlevelId(), 0, static_cast<int32_t>(items.size()) - 1));
    curLevelData_ = items[index];
    // The random and saved paths load a level too: what is played is the current mode, or
    // its win, first-play mark and skin rule would go to the last mode picked by hand.
    currentMode = curLevelData_->modeName;
    StartLoadScene(curLevelData_->sceneName);
}

// Either draws another unlocked mode or loads the saved position again. In the second case the
// mode stays the same until something else changes that position, such as a choice made through
// SelectGame.
void GameManager::NextLevel() {
    if (GameRemoteConfig::NoMenu || GameRemoteConfig::BackToMain == 0)
        LoadRandomLevelUnlocked();
    else
        LoadLevel();
}

// LoadLevel_2 neither sets currentMode nor calls CheckShowMenu, so both are settled here: the
// chosen mode becomes current and the load ends with the HUD instead of the menu.
void GameManager::SelectGame(const GamePlayConfig& row) {
    currentMode = row.modeName;
    CanvasManager::PopTop(eUILayer::Menu);
    showListGame = false;
    LoadLevel_2(row);
}

void GameManager::LoadLevel_2(const GamePlayConfig& row) {
    // One cover at a time: a second one would never be lifted.
    if (!isShown(GlobalInfo::LoadingPopup)) CanvasManager::Push(GlobalInfo::LoadingPopup);
    curLevelData_ = row;
    // Storing the position lets a later LoadLevel open this same mode again. A row whose mode is
    // not in the table still loads, but the saved position stays as it was.
    if (auto index = GlobalInfo::GamePlayConfigs.IndexOf(row.modeName))
        userData.setCurlevelId(static_cast<int32_t>(*index));
    StartLoadScene(row.sceneName);
}

// True through the settle time after the scene has loaded as well. The last stretch under the
// cover belongs to loadingCompletedRoutine_ and does not count.
bool GameManager::IsLoadingScene() const {
    return engine().routines().isRunning(loadRoutine_);
}

void GameManager::StartLoadScene(const std::string& sceneName) {
    // A newer load wins: the older one must not raise its events or lift the new cover.
    stopRoutine(loadRoutine_);
    stopRoutine(loadingCompletedRoutine_);
    loadRoutine_ = startRoutine(RoutineLoadScene(sceneName));
}

// Takes the first row in table order that is ready, unlocked, registered and uses a different
// scene from the missing one; nullopt when no row passes all four tests.
std::optional<size_t> GameManager::FallbackRow(const std::string& missingScene) const {
    const auto& items = GlobalInfo::GamePlayConfigs.Items;
    for (size_t i = 0; i < items.size(); ++i) {
        const GamePlayUnlock* u = userData.GetMode(items[i].modeName);
        if (items[i].isReady && u && u->isUnlocked && items[i].sceneName != missingScene &&
            eng::SceneRegistry::global().has(items[i].sceneName))
            return i;
    }
    return std::nullopt;
}

// The name is taken by value because the routine outlives the call that started it: after the
// first wait, the caller's string may be gone or changed.
eng::Routine GameManager::RoutineLoadScene(std::string sceneName) {
    eng::SceneManager& scenes = engine().scenes();
    if (!eng::SceneRegistry::global().has(sceneName)) {
        std::optional<size_t> alt = FallbackRow(sceneName);
        if (!alt) {
            eng::log::error(
                "Mode scene \"{}\" is not registered and no other mode can be loaded; showing the home menu",
                sceneName);
            // loadSceneCompleted is not raised on this path, so the closing routine is started
            // here; otherwise the loading cover would stay up.
            showListGame = true;
            loadingCompletedRoutine_ = startRoutine(RoutineLoadingCompleted());
            co_return;
        }
        const GamePlayConfig& row = GlobalInfo::GamePlayConfigs.Items[*alt];
        eng::log::error("Mode scene \"{}\" is not registered; loading \"{}\" instead", sceneName,
                        row.sceneName);
        curLevelData_ = row;
        userData.setCurlevelId(static_cast<int32_t>(*alt));
        sceneName = row.sceneName;
    }
    // A choice made while an earlier one was still loading (two modes tapped quickly)
    // stopped that load's routine, not its scene operations: they finish first.
    while (scenes.loading())
        co_await eng::wait::nextFrame();
    eng::Scene* active = scenes.active();
    if (active && active->name() == sceneName) {
        // The same mode again: its live scene sets itself up once more.
        co_await eng::wait::endOfFrame();
    } else {
        // Every mode scene goes, also one a cut-short load left behind without activating it.
        std::vector<std::string> stale;
        // Names are gathered first so that the unload loop does not walk loaded() while unloading
        // may change it.
        for (const auto& s : scenes.loaded())
            if (s.get() != scenes.resident()) stale.push_back(s->name());
        for (const std::string& name : stale)
            scenes.unload(name);
        // A stale scene can bear the same name as the one about to load. Waiting for the unloads
        // keeps find() below from returning the old one.
        while (scenes.busy())
            co_await eng::wait::nextFrame();
        eng::SceneOpPtr load = scenes.loadAdditive(sceneName);
        do {
            co_await eng::wait::nextFrame();
        } while (!load->isDone);
        if (load->failed) {
            eng::log::error("Mode scene \"{}\" failed to load; showing the home menu", sceneName);
            showListGame = true;
            loadingCompletedRoutine_ = startRoutine(RoutineLoadingCompleted());
            co_return;
        }
        // The active scene's name is what the same-mode test above compares, so the new scene must
        // become active for a replay to skip the reload.
        if (eng::Scene* s = scenes.find(sceneName)) scenes.setActive(s);
        co_await eng::wait::seconds(kSceneSettle);
        co_await eng::wait::endOfFrame();
    }
    SoundHooks::Get().ResetMusic();
    // Cleared before the event, so the last mode's time is forgotten while a clock set by a
    // listener during set-up is kept for the HUD.
    clockShown_.reset();
    // The cover is still up after this. It is lifted by the routine that LoadingCompleted starts,
    // once that is called.
    loadSceneCompleted.invoke();
}

void GameManager::LoadingCompleted(std::function<void()>, std::function<void()>) {
    // Stopping the earlier run keeps two routines from each pushing screens and popping the cover.
    stopRoutine(loadingCompletedRoutine_);
    loadingCompletedRoutine_ = startRoutine(RoutineLoadingCompleted());
    SoundHooks::Get().StopBackgroundMusic();
}

eng::Routine GameManager::RoutineLoadingCompleted() {
    SoundHooks::Get().StopTimeCountdownSFX();
    if (showListGame) {
        if (isShown(GlobalInfo::GamePlayMenu)) CanvasManager::Pop(GlobalInfo::GamePlayMenu);
        // The remote order is applied just before the menu opens, and the refresh flag is raised
        // ahead of the push so the menu can find it set.
        if (ParseConfigSortMode(GlobalInfo::GamePlayConfigs, GameRemoteConfig::ModeSort))
            ScreenFlags::homeMenuNeedRefreshList = true;
        if (!isShown(GlobalInfo::HomeMenu)) CanvasManager::Push(GlobalInfo::HomeMenu);
    } else {
        Orvane::UI::BaseUIMenu* hud = CanvasManager::IsSpecificUIShown(GlobalInfo::GamePlayMenu);
        if (!hud) hud = CanvasManager::Push(GlobalInfo::GamePlayMenu);
        if (auto* menu = dynamic_cast<IGamePlayMenu*>(hud)) {
            menu->ShowButtonSkin();
            menu->ShowTapToPlay();
            // A mode may set its clock before the HUD exists. SetClock keeps that value, and it is
            // handed over here.
            if (clockShown_) menu->SetClock(*clockShown_);
        }
    }
    CheckAdsRemove();
    co_await eng::wait::seconds(kCoverLinger);
    CanvasManager::Pop(GlobalInfo::LoadingPopup);
}

} // namespace Quorrel
