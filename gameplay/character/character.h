#pragma once
// Character: the component on every contestant's avatar (the player's and each bot's).
// It dresses the figure in a skin and outfit, offers the modes animation and movement
// helpers, and holds the shared hit and death effects.
//
// The avatar ("Character/Avatar", see avatar_template.h):
//   Avatar        Character
//     Figure      Rigidbody (charRigidbody) + capsule, Animator ("Character"), Skeleton,
//                 the puppet (PuppetMaster, BehaviourPuppet and the RagdollPuppet link),
//                 the parts "Body", "Head", "Char_Hair_…", "Bib"
// Spawn one with Character::Spawn(scene, position, rotation), dress it with SetSkin (or
// Init + OnOutfitChanged for the player), StartRun() to move it under physics, Hit()
// to knock it about, DeadEffect() to kill it.
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/skin_config.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "gameplay/character/hit_reaction.h"
#include "gameplay/character/puppet_link.h"

namespace eng {
class Animator;
class Rigidbody;
class Scene;
} // namespace eng

namespace Quorrel {

class Character : public eng::ComponentOf<Character> {
  public:
    static constexpr const char* kTemplate = "Character/Avatar";

    // --- authored fields
    bool isPlayer = false;                     // follows the player's skin and outfit choice
    int skinId = 0;                            // authored per avatar; nothing reads it
    Data::SkinConfig skinConfig;               // the skin applied now
    eng::Ref<eng::AudioSource> audioSource;    // screams and cheers; may be absent
    std::vector<eng::ClipRef> sfx;             // scream clips
    eng::Ref<eng::Rigidbody> charRigidbody;    // the body the movement helpers push and turn
    eng::Ref<eng::Component> puppet;           // the puppet around the figure (a PuppetLink)
    eng::Ref<eng::Component> balanceBehaviour; // its balance behaviour (a PuppetLink too)
    std::vector<eng::ClipRef> congraSfx;       // cheer clips
    eng::Ref<HitReaction> hitReaction;         // found by Init when unset

    // A new avatar from the template in scene, at position/rotation (world).
    static Character* Spawn(eng::Scene& scene, const eng::Vec3& position, const eng::Quat& rotation,
                            eng::SceneObject* parent = nullptr);

    // --- dressing
    void OnOutfitChanged();
    void SetSkin(const Data::SkinConfig& config);

    // --- life
    void Init();
    void Respawn(const eng::Vec3& position, const eng::Quat& rotation);
    void RespawnWithoutAnim(const eng::Vec3& position, const eng::Quat& rotation);
    void SetNormalState();
    PuppetLink* Puppet() const;
    void StartRun();
    void SetKinematic();
    void Hit(const eng::Vec3& force);
    void DeadEffect(const eng::Vec3& direction);

    // --- sounds
    void Screaming();
    void Congra();

    // --- animation
    void PlayAnimName(std::string_view name);
    void PlayAnimName(std::string_view name, int layer);
    void PlayAnimNameFromStart(std::string_view name);
    void PlayAnimNameRandomTime(std::string_view name, float startTime, float crossTime);
    void SetWeightLayer(int layerIndex, float weight);
    void SetAnimFloat(std::string_view animKey, float value);
    void SetPauseAnim(bool pause);
    void ResetAnimator();

    // --- movement
    void MovingWithRigibody(const eng::Vec3& delta);
    void MovingWithRigibodyVelocity(const eng::Vec3& velocity);
    void LookDirection(const eng::Quat& direction, float speed);
    void LookForward();
    bool IsMoving() const;
    bool CanRun() const;

    // --- parts
    eng::SceneObject* GetRandomBodyPart() const;
    eng::SceneObject* RigidbodyTransform() const;
    eng::Animator* animator() const;
    eng::SceneObject* figure() const;

    // --- contestant dressing beyond the skin: the bib number and the floating name tag
    void SetBibNumber(int32_t number);
    // Shows text over the head (empty hides it).
    void SetNameTag(const std::string& text);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void PlaySound(const std::vector<eng::ClipRef>& clips);
    void HitMuscle(PuppetLink& link, int muscle, float unpin, const eng::Vec3& force);

    int outfitListener_ = 0;
};

} // namespace Quorrel
