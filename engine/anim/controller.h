#pragma once
// Animator controllers: which states exist on which layers, with which clips, speeds and
// transitions. A ControllerDef is plain data (built in code with designated initialisers
// or read from assets/Anim/Controllers/*.json); Controller::build resolves its clips once
// and is shared by every animator that uses it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/json.h"

namespace eng {

class AnimLibrary;

enum class ParameterType { Float, Int, Bool, Trigger };

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0; // bools and triggers: non-zero is set
};

// One motion of a state. A 1D blend state holds several, each at a threshold of its blend
// parameter; a plain state holds one (or none: an empty state that poses nothing).
struct MotionDef {
    std::string clip;                  // clip name
    std::vector<std::string> variants; // when set: clips picked by the int `selectParameter`
    std::string selectParameter;
    float threshold = 0;                // blend parameter value where this motion is full
    float timeScale = 1;                // playback rate of this motion
    bool scaledBySpeedParameter = true; // the state's speed parameter scales this motion
};

struct StateDef {
    std::string name;
    std::vector<MotionDef> motions; // empty: an empty state
    std::string blendParameter;     // float parameter of a 1D blend ("Speed")
    float speed = 1;                // playback multiplier
    std::string speedParameter;     // float parameter multiplying the speed ("AnimSpeed")
    std::optional<bool> loop;       // overrides the clip's own loop flag
};

enum class ConditionOp { If, IfNot, Greater, Less, Equals, NotEquals };

struct ConditionDef {
    std::string parameter;
    ConditionOp op = ConditionOp::If; // If on a trigger consumes it
    float value = 0;
};

struct TransitionDef {
    std::string from; // empty: from any state
    std::string to;
    std::vector<ConditionDef> conditions;
    std::optional<float> exitTime; // normalised time of `from` after which it may fire
    float duration = 0.1f;         // normalised to the source state's length
    bool canTransitionToSelf = false;
};

struct LayerDef {
    std::string name;
    float weight = 1;         // the base layer (index 0) is always full
    std::string defaultState; // empty: the first state
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    std::vector<std::string> mask; // targets this layer may pose; empty: all it animates
};

struct ControllerDef {
    std::string name = "Controller";
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;
};

// A JSON controller. A state may be a bare clip name ("Run") or an object:
//   { "name": "Idle", "blend": "Speed", "speedParameter": "AnimSpeed",
//     "motions": [ { "threshold": 0, "clip": "Stand_Idle", "scaled": false }, ... ],
//     "next": "Idle", "nextDuration": 0.2 }      // "next": an exit transition at 1.0
std::optional<ControllerDef> parseController(const Json& json, std::string* error = nullptr,
                                             std::vector<std::string>* warnings = nullptr);

// The resolved, immutable form of a ControllerDef.
class Controller {
  public:
    struct Motion {
        std::vector<std::shared_ptr<const Clip>> clips; // one, or the variants
        int selectParameter = -1;
        float threshold = 0;
        float timeScale = 1;
        bool scaled = true;
    };
    struct State {
        std::string name;
        std::vector<Motion> motions;
        int blendParameter = -1;
        int speedParameter = -1;
        float speed = 1;
        std::optional<bool> loop;
    };
    struct Condition {
        int parameter = -1;
        ConditionOp op = ConditionOp::If;
        float value = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float duration = 0.1f;
        bool canTransitionToSelf = false;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<std::string> mask;
        int find(std::string_view state) const;
    };

    // Resolves clip and parameter names; what cannot be resolved is logged and left out
    // (a state whose clip is missing poses nothing). Never fails.
    static std::shared_ptr<const Controller> build(const ControllerDef& def, const AnimLibrary& library);

    const std::string& name() const { return name_; }
    const std::vector<ParameterDef>& parameters() const { return parameters_; }
    int parameterIndex(std::string_view name) const;
    const std::vector<Layer>& layers() const { return layers_; }
    // Every distinct clip the states use, in first-use order.
    const std::vector<std::shared_ptr<const Clip>>& clips() const { return clips_; }
    int clipSlot(const Clip* clip) const;

  private:
    std::string name_;
    std::vector<ParameterDef> parameters_;
    std::vector<Layer> layers_;
    std::vector<std::shared_ptr<const Clip>> clips_;
    std::unordered_map<const Clip*, int> clipSlots_;
};

} // namespace eng
