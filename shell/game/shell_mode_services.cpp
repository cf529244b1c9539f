/*
 * Answers a mode's requests by forwarding them to the game manager, which is looked up afresh on
 * each call, so no pointer to it is kept between calls. Without a manager, notifications are
 * dropped, and queries that need one fall back to the base class's answer or a plain default. The
 * skin table, current mode, player skin and outfit, HUD check and ads go through static members
 * instead, with no manager lookup here.
 */
#include "shell/game/shell_mode_services.h"

#include "framework/ui/canvas_manager.h"
#include "shell/game/game_ads.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"

namespace Quorrel {

namespace {

// The result can be null, so callers test it before use.
GameManager* gm() {
    return GameManager::Find();
}

} // namespace

ShellModeServices::~ShellModeServices() {
    // Uninstalls itself only while it is still the installed one; services set later by someone
    // else stay in place.
    if (&ModeServices::Get() == this) ModeServices::Set(nullptr);
}

void ShellModeServices::LoadingCompleted() {
    if (GameManager* g = gm()) g->LoadingCompleted();
}

void ShellModeServices::LevelCompleted(bool canRevive) {
    if (GameManager* g = gm()) g->LevelCompleted(canRevive);
}

void ShellModeServices::LevelFailed(bool canRevive) {
    if (GameManager* g = gm()) g->LevelFailed(canRevive);
}

void ShellModeServices::SetClock(float timeLeft, bool withSound) {
    if (GameManager* g = gm()) g->SetClock(timeLeft, withSound);
}

void ShellModeServices::StartTutorial() {
    if (GameManager* g = gm()) g->StartTutorial();
}

void ShellModeServices::FinishTutorial() {
    if (GameManager* g = gm()) g->FinishTutorial();
}

bool ShellModeServices::IsHudShown() const {
    return Orvane::UI::CanvasManager::IsSpecificUIShown(GlobalInfo::GamePlayMenu) != nullptr;
}

std::vector<std::string> ShellModeServices::GetUsersName(int32_t count) {
    GameManager* g = gm();
    // The qualified name calls the base class's version directly. An unqualified call would
    // dispatch back to this override and recurse without end.
    return g ? g->GetUsersName(count) : ModeServices::GetUsersName(count);
}

std::string ShellModeServices::GetRandomUserName() {
    GameManager* g = gm();
    return g ? g->GetRandomUserName() : ModeServices::GetRandomUserName();
}

int32_t ShellModeServices::GetRandomSkinForAi() {
    GameManager* g = gm();
    // With no manager the bot gets skin id 0.
    return g ? g->GetRandomSkinForAi() : 0;
}

const Data::SkinConfigs& ShellModeServices::Skins() const {
    return GlobalInfo::SkinConfigs;
}

int32_t ShellModeServices::PlayerSkinId() const {
    return GameManager::PlayerData().currentSkinId();
}

int32_t ShellModeServices::PlayerOutfit() const {
    return GameManager::PlayerData().currentOutfit();
}

bool ShellModeServices::FirstTimePlayingGame() const {
    const GameManager* g = gm();
    return g && g->userData.firstTimePlayingGame();
}

ModeName ShellModeServices::CurrentMode() const {
    return GameManager::currentMode;
}

bool ShellModeServices::IsPlayed() const {
    const GameManager* g = gm();
    // The mode may have no record, which counts as not played, just as having no manager does.
    const GamePlayUnlock* u = g ? g->userData.GetMode(GameManager::currentMode) : nullptr;
    return u && u->isPlayed;
}

void ShellModeServices::MarkPlayed() {
    GameManager* g = gm();
    GamePlayUnlock* u = g ? g->userData.GetMode(GameManager::currentMode) : nullptr;
    // Returning early for a mode already marked avoids a needless save. A non-null u also implies
    // a non-null g, which the save below relies on.
    if (!u || u->isPlayed) return;
    u->isPlayed = true;
    g->SaveUserData();
}

int32_t ShellModeServices::GetInt(const std::string& key, int32_t fallback) const {
    const GameManager* g = gm();
    // The fallback covers both a manager without a store and no manager at all.
    return g && g->store() ? g->store()->getInt(key, fallback) : fallback;
}

void ShellModeServices::SetInt(const std::string& key, int32_t value) {
    // With no store the value is dropped, so a later GetInt gives its fallback.
    if (GameManager* g = gm(); g && g->store()) g->store()->setInt(key, value);
}

void ShellModeServices::ShowRewardAds(std::function<void(bool)> callback, const std::string& location,
                                      const std::string& placement) {
    GameAds::ShowRewardAds(std::move(callback), location, placement);
}

void ShellModeServices::ShowInterstitialAds(std::function<void()> then, const std::string& location) {
    GameAds::ShowInterstitialAds(std::move(then), location);
}

} // namespace Quorrel
