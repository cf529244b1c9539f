/*
 * Runs an arena match from placing the fighters to reporting the result. Initialize resets the
 * match, places the player and then the opponents; from there onUpdate refreshes the counter and
 * the camera while deaths arrive through KillEnemy, LoseGame or ExecutePlayer. Win and loss share
 * the resultDecided_ flag: the first to set it tells the mode that play is over and starts the
 * delayed routine that reports the result. Opponents are reused between matches, an inactive one
 * counting as free, so switching a fighter on or off is what takes it from the pool or returns it.
 */
#include "gameplay/arena/arena_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "gameplay/arena/aim_math.h"
#include "gameplay/arena/list_pool.h"

namespace Quorrel::Arena {

namespace {
constexpr int kRingSteps = 8; // candidate spots per ring around a spawn point
constexpr int kRings = 4;     // rings tried before giving up on a clear spot
} // namespace

// mode_ is held as a plain component, so the cast checks at run time that it implements ArenaMode.
// Null when it does not or when nothing is bound, which callers have to test.
ArenaMode* ArenaController::mode() const {
    return dynamic_cast<ArenaMode*>(mode_.get());
}

// --- the match

bool ArenaController::Playing() const {
    const ArenaMode* m = mode();
    return m && m->ArenaPhase() == ModeGameState::Play;
}

// The player goes first because SpotFree measures opponents' spots against the player's position.
void ArenaController::Initialize() {
    stopAllRoutines(); // a result still on its way belongs to the last match
    resultDecided_ = false;
    InitPlayerController();
    SpawnEnemies();
    ResetHitBlood();
    FillPools();
    ShowKills();
}

// Runs once per arena: later matches reuse what was made here, and the getters add more on demand.
// A null template ends its loop at once.
void ArenaController::FillPools() {
    if (poolsFilled_) return;
    poolsFilled_ = true;
    for (int i = 0; i < rules.hitBloodPoolSize && templateHitBlood; ++i)
        InitHitBlood();
    for (int i = 0; i < rules.impactPoolSize && templateBulletImpact; ++i)
        InitBulletImpact();
}

void ArenaController::onUpdate(float /*dt*/) {
    ShowKills();
    if (rules.cameraFollowsDuel && Playing()) FollowDuel();
}

// With a camera range of 10 to 15, fighters 4 m apart ask for 8 and get 10, and at 6 m they get
// 12.
void ArenaController::FollowDuel() {
    const Fighter* player = playerController.get();
    const Fighter* first = enemies.empty() ? nullptr : enemies.front().get();
    if (CameraController* cam = cameraController.get(); cam && player && first)
        cam->UpdateCameraDistance(2 * glm::distance(player->Body()->position(), first->Body()->position()));
}

void ArenaController::ShowKills() {
    eng::Text* label = enemyKill.get();
    const int total = static_cast<int>(enemies.size());
    // Called every frame, so the text is rebuilt only when a number changes. The shown values
    // start at -1, which makes the first call write even 0/0.
    if (!label || (kills() == shownKills_ && total == shownTotal_)) return;
    shownKills_ = kills();
    shownTotal_ = total;
    label->text = fmt::format("{}/{}", shownKills_, shownTotal_);
}

void ArenaController::KillEnemy(Fighter& fighter) {
    // Counted before the mode hears of it, so kills() already includes this death inside
    // ArenaKill.
    --enemiesAlive;
    if (CameraController* cam = cameraController.get()) cam->Shaking();
    if (ArenaMode* m = mode()) m->ArenaKill(fighter);
    // Tested after ArenaKill, so a mode that leaves Play in that call gets no win from here.
    if (enemiesAlive <= 0 && Playing()) WinGame();
}

void ArenaController::LoseGame() {
    if (resultDecided_) return;
    // Set before the mode is called, so a decision made from within ArenaEnded is ignored.
    resultDecided_ = true;
    if (ArenaMode* m = mode()) m->ArenaEnded();
    startRoutine(RoutineResult(false));
}

void ArenaController::WinGame() {
    if (resultDecided_) return;
    resultDecided_ = true;
    if (ArenaMode* m = mode()) m->ArenaEnded();
    startRoutine(RoutineResult(true));
}

eng::Routine ArenaController::RoutineResult(bool won) {
    co_await eng::wait::seconds(won ? rules.winDelay : rules.loseDelay);
    // Looked up after the wait rather than before it; without a mode the result is dropped.
    ArenaMode* m = mode();
    if (!m) co_return;
    if (won)
        m->ArenaWon();
    else
        m->ArenaLost();
}

// A player already dead is not killed a second time, but the match is still lost. LoseGame does
// nothing if the kill itself has already led to a decision.
void ArenaController::ExecutePlayer(const eng::Vec3& direction) {
    if (Fighter* player = playerController.get(); player && player->alive())
        player->Kill(SafeNormalize(direction) * kExecutionForce);
    LoseGame();
}

// --- fighters

void ArenaController::InitPlayerController() {
    // The fighter is made in the first match and kept for later ones, which only place and
    // initialise it again.
    if (!playerController) {
        if (!templatePlayer) {
            eng::log::warn("arena '{}' has no player template", object()->name());
            return;
        }
        eng::SceneObject* o = object()->scene()->instantiate(*templatePlayer);
        playerController = o->get<Fighter>();
        if (!playerController) {
            eng::log::warn("arena '{}': the player template carries no fighter", object()->name());
            return;
        }
    }
    Fighter* player = playerController.get();
    eng::SceneObject* o = player->object();
    if (const eng::SceneObject* start = startPosition.get())
        o->setPositionAndRotation(start->position(), start->rotation());
    o->setActive(true);
    player->arena = this;
    ArenaMode* m = mode();
    player->Init(joystick.get(), PlayerType::Player, m ? m->LookOf(PlayerType::Player, 0) : FighterLook{});
    if (CameraController* cam = cameraController.get()) cam->SetTarget(player->Body());
}

void ArenaController::SpawnEnemies() {
    spawnPoints_.clear();
    if (const eng::SceneObject* parent = spawnParent.get())
        for (size_t i = 0; i < parent->childCount(); ++i)
            spawnPoints_.push_back(parent->child(i)->position());
    // spawnPoints_ is used up by the draw below; this full copy is what the search for free spots
    // starts from.
    allPoints_ = spawnPoints_;
    // Switching last match's opponents off frees them for GetEnemy, so this has to come before the
    // loop that takes them.
    for (auto& e : enemies)
        if (e) e->object()->setActive(false);
    enemies.clear();
    if (spawnPoints_.size() < static_cast<size_t>(std::max(totalEnemies, 0)))
        eng::log::warn(
            "arena '{}': {} spawn points for {} opponents; the rest stand at the nearest free spots",
            object()->name(), spawnPoints_.size(), totalEnemies);
    eng::Random& rng = eng::Random::global();
    ArenaMode* m = mode();
    for (int i = 0; i < totalEnemies; ++i) {
        Fighter* f = GetEnemy();
        if (!f) break;
        eng::SceneObject* o = f->object();
        // Switched on straight away, or the next GetEnemy could hand out the same fighter again.
        o->setActive(true);
        eng::Vec3 at;
        if (!spawnPoints_.empty()) {
            const auto pick = static_cast<size_t>(rng.range(0, static_cast<int>(spawnPoints_.size())));
            at = spawnPoints_[pick];
            // A drawn point is removed so that no two opponents share it. With 3 points and 5
            // opponents, three take the points in random order and the last two go through
            // FreeSpotNear.
            spawnPoints_.erase(spawnPoints_.begin() + static_cast<std::ptrdiff_t>(pick));
        } else {
            at = FreeSpotNear(allPoints_);
        }
        o->setPosition(at);
        f->arena = this;
        f->Init(nullptr, enemyType, m ? m->LookOf(enemyType, i) : FighterLook{});
        // Added only once placed: SpotFree reads this list, so later opponents avoid this one and
        // it never blocked its own spot.
        enemies.push_back(f);
    }
    // Taken from the list, not from totalEnemies, because the loop stops early when no fighter can
    // be made.
    enemiesAlive = static_cast<int>(enemies.size());
}

// Height is ignored, and a spot at exactly the clearance counts as free. Only the player and the
// opponents placed so far are considered.
bool ArenaController::SpotFree(const eng::Vec3& at) const {
    const float clear = rules.spawnClearance;
    if (const Fighter* p = playerController.get(); p && FlatDistance(p->object()->position(), at) < clear)
        return false;
    for (const auto& e : enemies)
        if (e && FlatDistance(e->object()->position(), at) < clear) return false;
    return true;
}

// The free spot nearest to the spawn points: each point, then rings around them.
eng::Vec3 ArenaController::FreeSpotNear(const std::vector<eng::Vec3>& points) const {
    // The fallback centre: the first spawn point, else the running area, else the arena's own
    // position.
    eng::Vec3 base = object()->position();
    if (!points.empty())
        base = points.front();
    else if (const eng::SceneObject* area = enemyRunningArea.get())
        base = area->position();
    // Rings are the outer loop, so each point is tried at one distance before going wider. With a
    // clearance of 1.5 the radii are 0, 1.5, 3, 4.5 and 6 m, and a ring has 8 spots 45 degrees
    // apart.
    for (int ring = 0; ring <= kRings; ++ring)
        for (size_t p = 0; p < std::max<size_t>(points.size(), 1); ++p) {
            const eng::Vec3 centre = points.empty() ? base : points[p];
            for (int k = 0; k < (ring == 0 ? 1 : kRingSteps); ++k) {
                const float a = glm::two_pi<float>() * static_cast<float>(k) / kRingSteps;
                const float r = rules.spawnClearance * static_cast<float>(ring);
                const eng::Vec3 at = centre + eng::Vec3(std::sin(a), 0, std::cos(a)) * r;
                if (SpotFree(at)) return at;
            }
        }
    // With all 33 spots of each point taken, the base is returned even if occupied, so the caller
    // still gets a position.
    return base;
}

Fighter* ArenaController::GetEnemy() {
    Fighter* f = FirstFree(enemyPool);
    return f ? f : InitEnemy();
}

Fighter* ArenaController::InitEnemy() {
    // Without an opponent template the player's is used, and the type set below tells the two
    // apart.
    Fighter* f = GrowPool(enemyPool, *object()->scene(), templateEnemy ? templateEnemy : templatePlayer);
    if (!f) {
        eng::log::warn("arena '{}' has no opponent template carrying a fighter", object()->name());
        return nullptr;
    }
    f->playerType = enemyType;
    return f;
}

Fighter* ArenaController::FindNearbyEnemy(const eng::Vec3& position) const {
    Fighter* nearest = nullptr;
    // Starting from the bound means that an opponent at that distance or beyond is not found, and
    // the result may be null with opponents alive.
    float best = Fighter::kNearEnemyBound;
    for (const auto& e : enemies) {
        Fighter* f = e.get();
        if (!f || !f->alive()) continue;
        const float d = glm::distance(f->Body()->position(), position);
        if (d < best) best = d, nearest = f;
    }
    return nearest;
}

eng::Vec3 ArenaController::GetTargetPosition() const {
    const eng::SceneObject* area = enemyRunningArea.get();
    const eng::Vec3 c = area ? area->position() : object()->position();
    eng::Random& rng = eng::Random::global();
    const float x = rng.range(c.x - runningAreaSize.x / 2, c.x + runningAreaSize.x / 2);
    const float z = rng.range(c.z - runningAreaSize.z / 2, c.z + runningAreaSize.z / 2);
    // The height is 0 whatever the area's own height.
    return {x, 0, z};
}

eng::Vec3 ArenaController::KeepInside(const eng::Vec3& position, const eng::Vec3& delta) const {
    // fightSize is two-dimensional: its y is the floor's extent along z.
    if (fightSize.x <= 0 || fightSize.y <= 0) return delta;
    const eng::Vec3 to = position + delta;
    // On a floor 10 wide around 0, a step of 3 from x = 4 is cut to 1. From x = 7, outside, the
    // upper limit becomes 7: a step outward gives 0, a step inward is kept.
    const float hx = fightSize.x / 2, hz = fightSize.y / 2;
    // A fighter already outside is let back in, never further out.
    const float x =
        std::clamp(to.x, std::min(fightCenter.x - hx, position.x), std::max(fightCenter.x + hx, position.x));
    const float z =
        std::clamp(to.z, std::min(fightCenter.z - hz, position.z), std::max(fightCenter.z + hz, position.z));
    return {x - position.x, delta.y, z - position.z};
}

// --- pools

eng::ParticleSystem* ArenaController::GetHitBlood() {
    // When no spray is free the pool grows, so its configured size is a starting size, not a
    // limit.
    eng::ParticleSystem* fx = FirstFree(hitBloodPool);
    return fx ? fx : InitHitBlood();
}

eng::ParticleSystem* ArenaController::InitHitBlood() {
    eng::ParticleSystem* fx = GrowPool(hitBloodPool, *object()->scene(), templateHitBlood);
    if (fx) fx->object()->setPosition({0, rules.hitBloodHeight, 0});
    return fx;
}

BulletImpact* ArenaController::GetBulletImpact() {
    BulletImpact* impact = FirstFree(bulletImpactsPool);
    return impact ? impact : InitBulletImpact();
}

BulletImpact* ArenaController::InitBulletImpact() {
    return GrowPool(bulletImpactsPool, *object()->scene(), templateBulletImpact);
}

void ArenaController::ResetHitBlood() {
    for (auto& b : hitBloodPool)
        if (b) b->object()->setActive(false);
}

void ArenaController::SpawnImpact(const eng::Vec3& position, const eng::Vec3& lookAt) {
    BulletImpact* impact = GetBulletImpact();
    if (!impact) return;
    eng::SceneObject* o = impact->object();
    o->setPosition(position);
    // Two coinciding points give no direction to face, so the impact keeps the rotation it had.
    if (glm::distance(position, lookAt) > 1e-4f) o->lookAt(lookAt);
    // Switched on last, so anything that starts on enabling sees the final position and rotation.
    o->setActive(true);
}

} // namespace Quorrel::Arena
