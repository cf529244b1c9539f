#pragma once
// The arena of an arena mode: it places the player's fighter and the opponents (from a
// pool, on distinct random spawn points), keeps the kill counter, finds the nearest living
// opponent for auto-aim and random points of the running area for the wanderers, lends
// pooled blood sprays and bullet impacts, pulls the camera back as a duel spreads, and
// settles the match: the last opponent killed during play wins, the player's death loses.
//
// It sits beside the mode's controller, which implements ArenaMode: it owns the match's
// phase and clock (its time-up is the mode's rule; ExecutePlayer is the guards' kill), and
// calls Initialize from its set-up. The match ends (ArenaEnded) the moment it is decided;
// the result follows winDelay / loseDelay seconds later, once per match.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particles.h"
#include "engine/ui/text.h"
#include "gameplay/arena/arena_types.h"
#include "gameplay/arena/camera_controller.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/effects/bullet_impact.h"
#include "shell/mode/mode_contract.h"

namespace eng {
class Joystick;
}

namespace Quorrel::Arena {

class ArenaController;

// What an arena asks of its mode.
class ArenaMode {
  public:
    virtual ~ArenaMode() = default;
    // The look of the player's fighter (type Player) or of opponent `index` this match.
    virtual FighterLook LookOf(PlayerType type, int index) = 0;
    // Where the match stands (fighters act only in Play).
    virtual ModeGameState ArenaPhase() const = 0;
    // The match was decided: play is over now (the phase goes to End; the result follows).
    virtual void ArenaEnded() = 0;
    // The match's result, once, after the arena's delay.
    virtual void ArenaWon() = 0;
    virtual void ArenaLost() = 0;
    // A fighter died (after the arena counted it).
    virtual void ArenaKill(Fighter& /*fighter*/) {}
    // A weapon's sound by its name in the mode's sound table, where it was made.
    virtual void ArenaSound(std::string_view /*name*/, const eng::Vec3& /*at*/, float /*pitch*/,
                            float /*volume*/) {}
};

// What the arena modes do differently.
struct ArenaRules {
    bool cameraFollowsDuel = true; // FollowDuel every frame of play
    float winDelay = 1;            // s from the last kill to the win report
    float loseDelay = 1;           // s from the loss to its report
    int hitBloodPoolSize = 10;     // sprays made at the first Initialize
    int impactPoolSize = 0;        // bullet impacts made at the first Initialize
    float hitBloodHeight = 1.1f;   // m, where pooled sprays burst
    float spawnClearance = 1.5f;   // m kept between fighters placed off the spawn points
};

class ArenaController : public eng::ComponentOf<ArenaController> {
  public:
    static constexpr float kExecutionForce = 2; // the time-out kill's push, away from the gun

    // --- authored
    eng::Ref<CameraController> cameraController;
    eng::Ref<eng::Joystick> joystick;
    int totalEnemies = 1;
    PlayerType enemyType = PlayerType::BOT; // BOT, or Runner
    const eng::SceneObject* templatePlayer = nullptr;
    const eng::SceneObject* templateEnemy = nullptr; // null: opponents from templatePlayer
    eng::Ref<eng::SceneObject> spawnParent;          // its children are the opponents' spawn points
    eng::Ref<eng::SceneObject> startPosition;        // the player's spawn point
    eng::Ref<eng::SceneObject> enemyRunningArea;     // centre of the wanderers' box
    eng::Vec3 runningAreaSize{20, 0, 20};            // m; its x and z bound the box
    eng::Ref<eng::Text> enemyKill;                   // "kills/total"; may be absent
    // The floor the walking fighters stay on: x and z around fightCenter (m). Walls alone do
    // not hold a body moved step by step; zero size: no bound.
    eng::Vec3 fightCenter{0, 0, 0};
    eng::Vec2 fightSize{0, 0};
    const eng::SceneObject* templateHitBlood = nullptr;
    const eng::SceneObject* templateBulletImpact = nullptr;
    ArenaRules rules;

    // --- state
    eng::Ref<Fighter> playerController;
    std::vector<eng::Ref<Fighter>> enemies; // this match's opponents
    int enemiesAlive = 0;
    std::vector<eng::Ref<Fighter>> enemyPool; // every opponent made; inactive ones are free
    std::vector<eng::Ref<eng::ParticleSystem>> hitBloodPool;
    std::vector<eng::Ref<BulletImpact>> bulletImpactsPool;

    // The mode's controller (an ArenaMode) this arena reports to.
    void Bind(eng::Component& mode) { mode_ = &mode; }

    // A new match on this scene: a result still on its way dropped, the fighters placed and
    // dressed, the pools ready.
    void Initialize();
    bool Playing() const;
    ArenaMode* mode() const;

    void InitPlayerController();
    void SpawnEnemies();
    Fighter* GetEnemy();
    Fighter* InitEnemy();
    // The living opponent nearest to position (the earlier one on a tie), or null.
    Fighter* FindNearbyEnemy(const eng::Vec3& position) const;
    // A random point of the running area, on the ground.
    eng::Vec3 GetTargetPosition() const;
    // The step delta from position, shortened so that it ends on the fighting floor.
    eng::Vec3 KeepInside(const eng::Vec3& position, const eng::Vec3& delta) const;

    eng::ParticleSystem* GetHitBlood();
    BulletImpact* GetBulletImpact();
    void ResetHitBlood();
    void SpawnImpact(const eng::Vec3& position, const eng::Vec3& lookAt);

    // An opponent died: counted, the camera shakes, and the last one during play wins.
    void KillEnemy(Fighter& fighter);
    // The match decided: play ends now, the result comes after the delay. The first decision
    // of a match stands.
    void LoseGame();
    void WinGame();
    // The time-out kill: the player dies pushed along direction (from the gun), and loses.
    void ExecutePlayer(const eng::Vec3& direction);
    // The camera's distance from the duel: twice the player's from the first opponent.
    void FollowDuel();

    int kills() const { return static_cast<int>(enemies.size()) - enemiesAlive; }
    bool resultDecided() const { return resultDecided_; }

  protected:
    void onUpdate(float dt) override;

  private:
    eng::ParticleSystem* InitHitBlood();
    BulletImpact* InitBulletImpact();
    void FillPools();
    void ShowKills();
    eng::Vec3 FreeSpotNear(const std::vector<eng::Vec3>& points) const;
    bool SpotFree(const eng::Vec3& at) const;
    eng::Routine RoutineResult(bool won);

    eng::Ref<eng::Component> mode_;
    bool resultDecided_ = false;
    bool poolsFilled_ = false;
    std::vector<eng::Vec3> spawnPoints_; // reused by SpawnEnemies
    std::vector<eng::Vec3> allPoints_;
    int shownKills_ = -1, shownTotal_ = -1;
};

} // namespace Quorrel::Arena
