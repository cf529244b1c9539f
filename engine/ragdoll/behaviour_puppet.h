#pragma once
// BehaviourPuppet: the balance behaviour of a puppet. Put it on the figure root beside the
// PuppetMaster.
//   Balanced   pins regain toward full at regainPinSpeed; collisions over the threshold
//              and scripted hits unpin the struck muscle and, less, its neighbours; when
//              the hips lose their pin or a core muscle strays past knockOutDistance from
//              the animation, the figure loses its balance
//   Unpinned   limp-ish (no pins, weak muscles) until the hips settle, then it gets up
//   GetUp      the animated root is put under the ragdoll, GetUpProne or GetUpSupine2
//              plays (chosen by which way the belly faces), pins blend back in; when the
//              clip ends the figure is Balanced again
// Collisions with ground layers never unpin. Every collision impulse over the threshold
// on a non-ground layer is first passed to the onCollisionImpulse callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/ragdoll/muscle.h"

namespace eng {

class PuppetMaster;

// A list of callbacks that game code subscribes to and may clear.
template <typename... Args> class CallbackList {
  public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Safe against callbacks that add, remove or clear.
    void operator()(Args... args) const {
        const std::vector<Entry> copy = entries_;
        for (const Entry& e : copy)
            e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

// How a muscle group reacts to being struck.
struct MuscleGroupProps {
    float unpinSelf = 1;            // share of a hit's unpin taken by the struck muscle
    float unpinParents = 0.5f;      // share passed to the parent, again halved each level up
    float unpinChildren = 0.5f;     // share passed to each child, halved each level down
    float knockOutDistance = 0.45f; // metres off the animation that knocks the figure over;
                                    // 0: this group never does
};

struct BehaviourPuppetDef {
    float collisionThreshold = 4;           // N·s: smaller impulses neither unpin nor call back
    float collisionResistance = 25;         // N·s of impulse over the threshold per unit of unpin
    LayerMask groundLayers = layerBit(0);   // contacts with these never unpin (floors)
    LayerMask collisionLayers = kAllLayers; // contacts with these may unpin
    float hitUnpinScale = 1;                // multiplies the unpin of scripted hits
    float regainPinSpeed = 1;               // pin weight per second regained while balanced
    float knockOutPin = 0.2f;               // hips pin weight at or below which the figure falls
    float unpinnedMuscleWeight = 0.3f;      // muscle weight while knocked down
    float minUnpinnedTime = 0.8f;           // seconds on the ground before trying to get up
    float maxGetUpVelocity = 0.4f;          // m/s the hips must stay under to get up
    float getUpDelay = 0.4f;                // seconds the hips must stay that calm
    float maxUnpinnedTime = 5;              // seconds after which it gets up even if still moving
    float getUpRegainPinSpeed = 0.8f;       // pin weight per second while getting up
    float getUpGroundProbe = 2;             // metres below the hips searched for the ground
    bool canGetUp = true;
    bool dropPropsOnFall = false;
    std::string getUpProne = "GetUpProne";
    std::string getUpSupine = "GetUpSupine2";
    MuscleGroupProps groups[8] = {
        {1, 0.5f, 0.5f, 0.45f}, // Hips
        {1, 0.5f, 0.5f, 0.45f}, // Spine
        {1, 0.5f, 0.3f, 0.6f},  // Head
        {1, 0.3f, 0.5f, 0},     // Arm
        {1, 0.3f, 0.5f, 0},     // Hand
        {1, 0.5f, 0.5f, 0},     // Leg
        {1, 0.5f, 0.5f, 0},     // Foot
        {0.5f, 0.3f, 0, 0},     // Prop: a blow on a held prop jars the arm a little
    };
};

class BehaviourPuppet : public ComponentOf<BehaviourPuppet> {
  public:
    enum class State { Balanced = 0, Unpinned = 1, GetUp = 2 };

    explicit BehaviourPuppet(const BehaviourPuppetDef& def = {});
    BehaviourPuppet(const BehaviourPuppet& o);

    BehaviourPuppetDef def;
    // Global pin multiplier that game rules may lower (a dazed fighter); 1 by default.
    float pinWeightMlp = 1;
    void resetPinWeightMlp() { pinWeightMlp = 1; }

    State state() const { return state_; }
    PuppetMaster* puppet() const;
    // The get-up clip chosen at the last fall (empty before the first).
    const std::string& getUpClip() const { return getUpClip_; }

    // Called for each collision impulse (N·s) over the threshold on a non-ground layer.
    CallbackList<const MuscleCollision&, float> onCollisionImpulse;
    CallbackList<> onLoseBalance;
    CallbackList<> onRegainBalance;

    // Knocks the figure over now (no-op unless balanced or getting up).
    void loseBalance();
    // Back to Balanced with full pins (after a respawn).
    void reset();
    // Lowers a muscle's pin by `amount`, spreading to neighbours by the group's shares.
    void unpin(int muscleIndex, float amount);
    void dropProps();

    // --- used by the ragdoll module
    void step(float dt); // before the puppet sets its targets, every physics step
    void collision(const MuscleCollision& c);
    void muscleHit(int muscleIndex, float unpin);

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    void stepBalanced(float dt);
    void stepUnpinned(float dt);
    void stepGetUp(float dt);
    void startGetUp();
    void unpinFrom(int index, float amount, const MuscleGroupProps& g);
    void unpinChildren(int index, float amount, float share);
    void struck(int index, float amount, MuscleGroup group);
    bool knockedOut() const;
    void setAllPins(float pin);
    void setAllMuscles(float weight);

    mutable Ref<PuppetMaster> puppet_;
    State state_ = State::Balanced;
    float timer_ = 0;
    float calm_ = 0;
    std::string getUpClip_;
};

const char* toString(BehaviourPuppet::State s);

} // namespace eng
