#pragma once
// The Animator component: plays a controller's states on layers and poses the figure.
//
// Layers: layer 0 is the base and always full; higher layers blend over it by their
// weight, each posing only the targets its clips animate (and its mask allows). A layer
// plays one state, or cross-fades from one to another. States hold a clip, nothing (an
// empty state) or a 1D blend of clips by a float parameter, played on one shared
// normalised time so walk and run stay in step. Root motion is off: clips never move the
// animator's own object.
//
// Targets: the clips' track names are looked up under the animator's object; names of the
// figure's Skeleton bones go through the Skeleton (which keeps the animated pose for the
// ragdoll and blends its overrides), others are posed directly (a doll's "Head").
// Targets that no clip of the controller animates are never touched.
//
// Timing: with an AnimationSystem on the engine, animators advance in the update phase,
// before components' onUpdate, on scaled frame time (or unscaled, when useUnscaledTime);
// onUpdate, routines and onLateUpdate see this frame's pose. Without a system an animator
// advances in its own onUpdate. play() and crossFade() switch the state at once; the pose
// follows at the next update (update(0) applies it without moving time).
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/skeleton.h"
#include "engine/core/object.h"

namespace eng {

class AnimationSystem;

struct AnimatorStateInfo {
    std::string_view name;     // empty when the layer plays nothing
    float length = 0;          // seconds of one cycle at speed 1
    double normalizedTime = 0; // cycles since the state began (keeps growing when looping)
    float speed = 1;           // state speed multiplier (without the animator's speed)
    bool loop = false;
    bool valid() const { return !name.empty(); }
};

struct AnimatorClipInfo {
    std::string_view clip;
    float weight = 0;
};

struct AnimationEvent {
    std::string_view name;
    std::string_view clip;
    std::string_view state;
    int layer = 0;
    float time = 0; // seconds into the clip
};

class Animator : public ComponentOf<Animator> {
  public:
    // Play()'s default: keep the state's time when it already plays, else start at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    explicit Animator(std::shared_ptr<const Controller> controller);
    Animator(const Animator& o);
    ~Animator() override;

    // --- controller and binding
    // Sets the controller, resets layers to their default states and parameters to their
    // defaults, and binds the targets.
    void setController(std::shared_ptr<const Controller> controller);
    const Controller* controller() const { return controller_.get(); }
    // Finds the skeleton and targets again (after a skin change swapped the figure).
    // States, times and parameters stay. Returns false when some target is missing.
    bool rebind();

    // Advances by dt seconds (times the playback speed) and poses the figure; update(0)
    // poses it without moving time.
    void update(float dt);

    // --- playback
    // Plays `state` on `layer` (-1: the first layer that has it) from normalizedTime. A
    // missing state is logged once and the current state kept.
    void play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades to `state` over normalizedDuration of the current state's length.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    bool hasState(std::string_view state, int layer = -1) const;

    float speed = 1;              // playback multiplier of every layer; 0 pauses
    bool useUnscaledTime = false; // advance on real time (previews while the game is paused)
    // Nothing shows the animation (a limp ragdoll shows its bodies): updates neither move
    // time nor pose the figure. States and parameters still take calls.
    bool culled = false;

    // --- parameters (unknown names are logged once and ignored)
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // --- layers and state queries
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);
    AnimatorStateInfo currentStateInfo(int layer) const;
    // The destination while cross-fading (invalid otherwise).
    AnimatorStateInfo nextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    std::string_view currentStateName(int layer) const { return currentStateInfo(layer).name; }
    // Clips of the current state with their blend weights, heaviest first (empty when the
    // layer plays nothing).
    std::vector<AnimatorClipInfo> currentClipInfo(int layer) const;
    std::string_view currentClipName(int layer) const;

    // --- events: fired for the current state's heaviest clip when its time passes an
    // event, once per loop; handlers run after the pose is applied.
    using EventHandler = std::function<void(const AnimationEvent&)>;
    void onEvent(std::string name, EventHandler handler);
    void setEventListener(EventHandler handler) { listener_ = std::move(handler); }

    Skeleton* skeleton() const { return skeleton_.get(); }
    void remap(const CloneMap&) override { bound_ = false; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    friend class AnimationSystem;

    struct Playing {
        int state = -1;
        double time = 0; // normalised
        bool fresh = true;
    };
    struct LayerRuntime {
        float weight = 1;
        Playing current;
        Playing next;          // destination of a cross-fade
        float fadeElapsed = 0; // seconds
        float fadeDuration = 0;
        bool fading = false;
    };
    struct Channel {
        std::string name;
        Ref<SceneObject> object;
        BonePose rest;
        int bone = -1; // skeleton bone index, or -1
    };
    struct Accum {
        Vec3 position{0, 0, 0};
        Vec4 rotation{0, 0, 0, 0};
        float weight = 0;
    };
    struct PendingEvent {
        const ClipEvent* event;
        const Clip* clip;
        int layer;
        int state;
    };
    struct MotionWeight {
        const Clip* clip;
        float weight;
        float rate;
    };

    void stepLayer(int li, float dt);
    void advance(int li, Playing& p, float dt, bool fireEvents);
    void gatherMotions(const Controller::State& st, std::vector<MotionWeight>& out) const;
    float stateLength(const Controller::State& st) const;
    float stateRate(const Controller::State& st) const;
    bool stateLoops(const Controller::State& st) const;
    void accumulate(int li, const Playing& p, float weight);
    void applyPose();
    void dispatchEvents();
    void checkTransitions(int li);
    bool conditionsMet(const Controller::Transition& t) const;
    void startFade(int li, int state, float normalizedDuration, float offset);
    int resolveLayer(std::string_view state, int layer) const;
    int paramIndex(std::string_view name, ParameterType type) const;
    void warnOnce(const std::string& what) const;
    void ensureBound();

    std::shared_ptr<const Controller> controller_;
    std::vector<LayerRuntime> layers_;
    std::vector<float> params_;
    Ref<Skeleton> skeleton_;
    std::vector<Channel> channels_;
    std::vector<std::vector<int>> trackChannels_; // per controller clip slot, per track
    std::vector<std::vector<char>> layerMask_;    // per layer, per channel
    std::vector<Accum> accum_;                    // layers x channels
    std::vector<BonePose> bonePose_;
    std::vector<PendingEvent> pending_;
    mutable std::vector<MotionWeight> motionScratch_;
    std::vector<std::pair<std::string, EventHandler>> handlers_;
    EventHandler listener_;
    AnimationSystem* system_ = nullptr;
    bool bound_ = false;
};

} // namespace eng
