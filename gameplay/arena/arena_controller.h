#pragma once
// The arena of an arena mode: it places the player's fighter and the opponents (from a
// pool, on distinct random spawn points), keeps the clock and the kill counter, finds the
// nearest living opponent for auto-aim and random points of the running area for the
// wanderers, lends pooled blood sprays and bullet impacts, and settles the match: the last
// opponent killed during play wins, the player's death loses, and the clock running out
// ends play and leaves the rest to the mode (the guards' shot, or a win for surviving).
//
// It sits beside the mode's controller, which implements ArenaMode (looks, clock, time-up,
// the reports to the shell) and calls Initialize, StartGame and ResetGame from the shell's
// events. The result is reported once per match, winDelay / loseDelay seconds after it.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/particles.h"
#include "engine/ui/text.h"
#include "gameplay/arena/arena_types.h"
#include "gameplay/arena/camera_controller.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/effects/bullet_impact.h"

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
    // The clock during play (s left; 0 once it runs out).
    virtual void ArenaClock(float /*timeLeft*/) {}
    // The clock ran out; play has ended. By default the player dies where it stands.
    virtual void ArenaTimeUp(ArenaController& arena);
    // A fighter died (after the arena counted it).
    virtual void ArenaKill(Fighter& /*fighter*/) {}
    // The match's result was just decided (its report follows after the arena's delay).
    virtual void ArenaDecided(bool /*won*/) {}
    // The match's result, reported once, after the arena's delay.
    virtual void ArenaWon() = 0;
    virtual void ArenaLost() = 0;
};

// What the arena modes do differently.
struct ArenaRules {
    bool cameraFollowsDuel = true; // the camera pulls back as the player and the first opponent part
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
    PlayerType enemyType = PlayerType::BOT;
    const eng::SceneObject* templatePlayer = nullptr;
    const eng::SceneObject* templateEnemy = nullptr; // null: opponents from templatePlayer
    eng::Ref<eng::SceneObject> spawnParent;          // its children are the opponents' spawn points
    eng::Ref<eng::SceneObject> startPosition;        // the player's spawn point
    float gameDuration = 60;                         // s
    eng::Ref<eng::SceneObject> enemyRunningArea;     // centre of the wanderers' box
    eng::Vec3 runningAreaSize{20, 0, 20};            // m; its x and z bound the box
    eng::Ref<eng::Text> enemyKill;                   // "kills/total"; may be absent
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
    float timeLeft = 0; // s
    GameState gameState = GameState::Loading;

    // The mode's controller (an ArenaMode) this arena reports to.
    void Bind(eng::Component& mode) { mode_ = &mode; }

    // A new match on this scene: fighters placed and dressed, clock full, state Ready.
    void Initialize();
    void StartGame();
    void ResetGame() { Initialize(); }

    void InitPlayerController();
    void SpawnEnemies();
    Fighter* GetEnemy();
    Fighter* InitEnemy();
    // The living opponent nearest to position (the earlier one on a tie), or null.
    Fighter* FindNearbyEnemy(const eng::Vec3& position) const;
    // A random point of the running area, on the ground.
    eng::Vec3 GetTargetPosition() const;

    eng::ParticleSystem* GetHitBlood();
    BulletImpact* GetBulletImpact();
    void ResetHitBlood();
    void SpawnImpact(const eng::Vec3& position, const eng::Vec3& lookAt);

    // An opponent died: counted, the camera shakes, and the last one during play wins.
    void KillEnemy(Fighter& fighter);
    void LoseGame();
    void WinGame();
    // The time-out kill: the player dies pushed along direction (from the gun), and loses.
    void ExecutePlayer(const eng::Vec3& direction);

    int kills() const { return static_cast<int>(enemies.size()) - enemiesAlive; }
    bool resultDecided() const { return resultDecided_; }

  protected:
    void onUpdate(float dt) override;

  private:
    ArenaMode* mode() const;
    eng::ParticleSystem* InitHitBlood();
    BulletImpact* InitBulletImpact();
    void FillPools();
    void TimeUp();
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
