/*
 * Runs an attempt from set-up to its end. SetUpAttempt readies the arena, the light and the props,
 * OnPlay starts the first dark phase, and onUpdate then runs the match clock and the light cycle
 * until play is over. The phase itself lives in cycle_; TurnOnLight and TurnOffLight keep the pool
 * of light and the night effect in step with it. The scene's objects are held by references that
 * may be empty, so they are tested before use. ReportMode writes the state out as JSON.
 */
#include "modes/nightkilling/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "gameplay/arena/health_bar.h"
#include "modes/nightkilling/night_effect.h"
#include "modes/nightkilling/player_controller.h"
#include "modes/nightkilling/prop_weapon.h"

namespace NightKilling {

namespace {
using Quorrel::Shell;
using Quorrel::Arena::ArenaController;
using Quorrel::Arena::FighterLook;
using Quorrel::kit::ModeSounds;

constexpr const char* kLightsOut = "LIGHTS OUT";
constexpr const char* kLightsOn = "LIGHTS ON";
} // namespace

// Looked up afresh at each call: null without an arena, or when the arena's player is of another
// type, so callers test the result.
PlayerController* GameController::player() const {
    const ArenaController* a = arena.get();
    return a ? dynamic_cast<PlayerController*>(a->playerController.get()) : nullptr;
}

bool GameController::playing() const {
    return gameState == Quorrel::ModeGameState::Play;
}

// --- the attempt

void GameController::SetUpAttempt() {
    ArenaController* a = arena.get();
    // The cycle needs its times before TurnOnLight below draws from them, and LookOf reads names_,
    // so the names are in place before the arena is initialised.
    cycle_.setTimes(lightTimes);
    names_ = Shell().GetUsersName(a ? a->totalEnemies : 0);
    timeLeft = gameDuration;
    if (a) a->Initialize();
    if (PlayerController* p = player()) {
        // Set after Initialize, so these values stand over any it has written.
        p->speed = playerSpeed;
        p->Toughen(playerBlowResistance, playerKnockOutDistance);
    }
    startRoutine(RoutineResetItem());
    eng::TweenManager& tweens = engine().tweens();
    if (eng::CanvasGroup* notice = notificationText.get()) {
        tweens.killAll(notice);
        notice->object()->setActive(true);
        notice->alpha = 0;
    }
    if (eng::CanvasGroup* banner = phaseBanner.get()) {
        tweens.killAll(banner);
        banner->object()->setActive(false);
    }
    TurnOnLight();
    // TurnOnLight only sets the effect's target; Snap then jumps to it. Snapped first, the effect
    // would land on the old target and fade into the new attempt.
    if (NightEffect* n = night.get()) n->Snap();
}

void GameController::OnPlay() {
    ModeSounds::PlayClock(true);
    ShowNotice();
    TurnOffLight(); // the night begins dark
}

FighterLook GameController::LookOf(Quorrel::Arena::PlayerType type, int index) {
    FighterLook look;
    if (type == Quorrel::Arena::PlayerType::Player) {
        look.nameTagColor = playerNameTagColor;
        return look;
    }
    look.skin = Shell().GetRandomSkin();
    // With 3 names, indices 0 to 2 use the list; a negative index or one from 3 up gets a random
    // name.
    look.name = index >= 0 && static_cast<size_t>(index) < names_.size() ? names_[static_cast<size_t>(index)]
                                                                         : Shell().GetRandomUserName();
    look.nameTagColor = enemyNameTagColor;
    return look;
}

// The player who lives to the end of play has won, by the clock or the last kill.
void GameController::ArenaEnded() {
    // From here playing() is false, so onUpdate no longer runs the cycle and the light turned on
    // below stays.
    gameState = Quorrel::ModeGameState::End;
    if (PlayerController* p = player(); p && p->alive()) p->WinAction();
    TurnOnLight();
}

// --- the light

void GameController::TurnOnLight() {
    cycle_.TurnOn(eng::Random::global());
    if (eng::SceneObject* pool = fakeLight.get()) pool->setActive(false);
    if (NightEffect* n = night.get()) n->SetDark(false);
    RevealEnemies();
}

void GameController::TurnOffLight() {
    cycle_.TurnOff(eng::Random::global());
    if (eng::SceneObject* pool = fakeLight.get()) pool->setActive(true);
    if (NightEffect* n = night.get()) n->SetDark(true);
}

// In the light every living opponent shows its bar and ring.
void GameController::RevealEnemies() {
    const ArenaController* a = arena.get();
    if (!a) return;
    for (const auto& e : a->enemies)
        if (auto* f = dynamic_cast<PlayerController*>(e.get()); f && f->alive()) f->ShowMarks(true);
}

void GameController::onUpdate(float dt) {
    if (!playing()) return;
    // The clock comes before the cycle, so no phase changes in the frame that ends the night.
    if (CountDown(dt)) {
        // The player survived the night (a win already decided this frame stands).
        if (ArenaController* a = arena.get()) a->WinGame();
        return;
    }
    if (!cycle_.Tick(dt)) return;
    // light() still names the phase that has just run out, so true means the dark is due.
    if (cycle_.light()) {
        TurnOffLight();
        ShowPhase(kLightsOut);
    } else {
        TurnOnLight();
        ShowPhase(kLightsOn);
    }
}

// --- the props

void GameController::CollectProps() {
    // The flag goes up even when propParent is empty, so the search is made once and later
    // attempts reuse the list.
    if (propsCollected_) return;
    propsCollected_ = true;
    if (const eng::SceneObject* parent = propParent.get())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (auto* prop = parent->child(i)->get<PropWeapon>()) listProps.push_back(prop);
}

// Away for a moment (a held prop drops from its fighter's hand), then each back at its
// recorded place, still.
eng::Routine GameController::RoutineResetItem() {
    CollectProps();
    for (auto& prop : listProps)
        if (prop) prop->object()->setActive(false);
    // A prop may be gone after the wait, so each reference is tested again below. While the props
    // are inactive, GetRandomWeaponPosition passes them over.
    co_await eng::wait::seconds(kResetItemDelay);
    for (auto& prop : listProps)
        if (PropWeapon* p = prop.get()) {
            // Put back while still inactive, so the prop shows up at its place instead of jumping
            // there.
            p->ResetProp();
            p->object()->setActive(true);
        }
}

eng::Vec3 GameController::GetRandomWeaponPosition() const {
    std::vector<const PropWeapon*> free;
    free.reserve(listProps.size());
    for (const auto& prop : listProps)
        if (const PropWeapon* p = prop.get(); p && p->object()->activeInHierarchy() && !p->pickedUp())
            free.push_back(p);
    // Free means active and not picked up, so this fallback also serves during the reset delay.
    if (free.empty()) {
        const ArenaController* a = arena.get();
        return a ? a->GetTargetPosition() : eng::Vec3(0);
    }
    // The pick needs an integer range without its upper end: for 3 free weapons it must give 0, 1
    // or 2.
    const int pick = eng::Random::global().range(0, static_cast<int>(free.size()));
    const eng::Vec3 at = free[static_cast<size_t>(pick)]->object()->position();
    return {at.x, 0, at.z};
}

// --- what the player sees

void GameController::ShowNotice() {
    eng::CanvasGroup* notice = notificationText.get();
    if (!notice) return;
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(notice);
    notice->object()->setActive(true);
    notice->alpha = 0;
    // The callback runs seconds later, when the panel may be gone, so it holds a reference it can
    // test rather than the raw pointer.
    eng::Ref<eng::CanvasGroup> ref = notice;
    tweens.sequence({.target = notice})
        .append(tweens.to(&notice->alpha, 1.0f, {.duration = kNoticeIn, .target = notice}))
        .append(tweens.to(&notice->alpha, 0.0f, {.duration = kNoticeOut, .target = notice}))
        .appendCallback([ref] {
            if (ref) ref->object()->setActive(false);
        });
}

void GameController::ShowPhase(const char* text) {
    eng::CanvasGroup* banner = phaseBanner.get();
    if (!banner) return;
    if (eng::Text* label = phaseBannerText.get()) label->text = text;
    eng::TweenManager& tweens = engine().tweens();
    tweens.killAll(banner);
    banner->object()->setActive(true);
    banner->alpha = 1;
    eng::Ref<eng::CanvasGroup> ref = banner;
    // Of 1.2 s the banner stands full for 0.72 s and fades for 0.48 s.
    tweens.sequence({.target = banner})
        .appendInterval(kPhaseBannerSeconds * 0.6f)
        .append(tweens.to(&banner->alpha, 0.0f, {.duration = kPhaseBannerSeconds * 0.4f, .target = banner}))
        .appendCallback([ref] {
            if (ref) ref->object()->setActive(false);
        });
}

// --- the driver

Quorrel::ModePlayer GameController::ReportedPlayer() const {
    const PlayerController* p = player();
    // Without a player the driver is told of a dead one at the origin.
    if (!p) return {false, {0, 0, 0}};
    return {p->alive(), p->Body()->position()};
}

} // namespace NightKilling

namespace NightKilling {

namespace {
eng::Json point(const eng::Vec3& p) {
    return {p.x, p.y, p.z};
}

eng::Json describe(const PlayerController& f) {
    const eng::PuppetProp* held = f.currentProp();
    return {{"type", ToString(f.playerType)},
            {"alive", f.alive()},
            {"health", f.curHealth},
            {"position", point(f.Body()->position())},
            {"botState", ToString(f.botState)},
            {"balance", f.balance},
            {"heldProp", held ? eng::Json(held->object()->name()) : eng::Json()},
            {"marksShown", f.healthBar && f.healthBar->object()->activeSelf()}};
}
} // namespace

void GameController::ReportMode(eng::Json& mode) const {
    const ArenaController* a = arena.get();
    mode["toggleLight"] = toggleLight();
    mode["lightPhase"] = toggleLight() ? "Light" : "Dark";
    mode["curLightRunTime"] = curLightRunTime();
    eng::Json fighters = eng::Json::array();
    if (const PlayerController* p = player()) fighters.push_back(describe(*p));
    if (a)
        for (const auto& e : a->enemies)
            if (const auto* f = dynamic_cast<const PlayerController*>(e.get()))
                fighters.push_back(describe(*f));
    mode["fighters"] = fighters;
    mode["enemiesAlive"] = a ? a->enemiesAlive : 0;
    eng::Json props = eng::Json::array();
    for (const auto& prop : listProps)
        if (const PropWeapon* w = prop.get())
            props.push_back({{"name", w->object()->name()},
                             {"pickedUp", w->pickedUp()},
                             {"position", point(w->object()->position())}});
    mode["props"] = props;
    mode["yard"] = {yardSize.x, yardSize.y};
    eng::Json cover = eng::Json::array();
    // The local Json hides the member of the same name, hence this->.
    for (const eng::Vec2& c : this->cover)
        cover.push_back({c.x, c.y});
    mode["cover"] = cover;
}

} // namespace NightKilling
