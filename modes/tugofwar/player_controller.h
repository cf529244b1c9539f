#pragma once
// One member of a tug-of-war team, the player's or a bot's. It holds the rope with its team
// (its object rides a rope end), plays the pull poses, and watches for its own fall: once
// its platform is no longer under its feet it lets go and drops under gravity; more than
// 0.2 m below where it stood, it screams and tumbles, flailing; on the chasm floor it dies.
//
// The template ("TugOfWar/Member"):
//   Member        PlayerController (rides a rope end)
//     Avatar      Character (its Figure is the body the rules measure)
//     NameTag     WorldLabel: "Player" over the player's head, with its ring
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"
#include "gameplay/character/character.h"
#include "modes/tugofwar/pull_rules.h"

namespace eng {
class Collider;
class MeshRenderer;
class WorldLabel;
} // namespace eng

namespace TugOfWar {

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    static constexpr const char* WinAnims[] = {"Win_1", "Win_2", "Win_3", "Win_4"};
    static constexpr const char* kPull = "Pull_Rope_2";
    static constexpr const char* kAnchorPull = "Pull_Rope_1";
    static constexpr float kFallDrop = 0.2f; // m below where it stood: it is falling

    // --- authored
    eng::Ref<Quorrel::Character> character;
    eng::Ref<eng::WorldLabel> nameTag;
    float footReach = 0.25f; // m past its platform's edge the feet still hold
    float tumbleSpin = 5;    // rad/s at most, about each axis, as it falls
    float dragSpeed = 1.6f;  // m/s it is pulled across the edge as it lets go
    float groundY = -1e9f;   // the chasm floor's height (m)

    // --- state
    bool isMyPlayer = false;
    bool isStart = false;     // watching for its own fall
    bool _isGrounded = false; // has hit the chasm floor
    eng::Vec3 originPos{0, 0, 0};
    float aiPower = 0;
    Boosts playerPower;
    float edgeX = 0;      // its platform's edge (m)
    float towardEdge = 1; // +1: the edge lies toward +x (the left team), -1: toward -x

    Quorrel::Character* Model() const { return character.get(); }
    // Dresses and places it for a new attempt at its slot, riding rope (the rope end).
    void SetUp(eng::SceneObject& slot, eng::SceneObject& rope, bool faceForward);
    void MarkAsPlayer(bool player);
    float CurrentPower(double now);

    // The poses (each from a random point of its clip).
    void PlayPull(bool anchor);
    void PlayWin();

    // Where the rules measure it: the body (the avatar's figure).
    eng::Vec3 BodyPosition() const;
    bool HasFallen() const { return fallen_; }
    bool OnRope() const { return onRope_; }

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    friend class FloorContact;
    void setSolid(bool solid);
    void LetGo();
    void Fall();
    void OnFloor(bool onGround);

    eng::Ref<eng::SceneObject> avatar_;         // the Character's object, parented here while on the rope
    eng::Ref<eng::Collider> collider_;          // the body's capsule
    std::vector<eng::MeshRenderer*> renderers_; // reused to set their shadows
    bool onRope_ = true;
    bool fallen_ = false;
};

// On the figure: tells its member about the first touch of the chasm floor ("Ground"), or
// of a body already lying there.
class FloorContact : public eng::ComponentOf<FloorContact>, public eng::PhysicsListener {
  public:
    eng::Ref<PlayerController> member;
    void onCollisionEnter(const eng::Collision& collision) override;
};

// The member template's root (inactive), for the controller to clone.
eng::SceneObject* BuildMemberTemplate(eng::Scene& scene);

} // namespace TugOfWar
