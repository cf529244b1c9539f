/*
 * Turns a JSON table into a ControllerDef, and a ControllerDef into a Controller in which names
 * have become list indices. The parser checks shape and value types but looks no names up, so a
 * misspelt state, clip or parameter surfaces in build. Build takes the parameters first, then each
 * layer's states and after them its transitions, because each step searches the lists made before
 * it. Unusable entries are reported or dropped on the way, and empty states or layers are added
 * where nothing else is left.
 */
#include "engine/anim/controller.h"

#include <algorithm>

#include "engine/anim/library.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Unknown text gives no value rather than Float, so the caller can tell a misspelt type from an
// absent one, which it reads as "float".
std::optional<ParameterType> parameterType(const std::string& s) {
    if (s == "float") return ParameterType::Float;
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionOp> conditionOp(const std::string& s) {
    if (s == "if") return ConditionOp::If;
    if (s == "ifNot") return ConditionOp::IfNot;
    if (s == "greater") return ConditionOp::Greater;
    if (s == "less") return ConditionOp::Less;
    if (s == "equals") return ConditionOp::Equals;
    if (s == "notEquals") return ConditionOp::NotEquals;
    return std::nullopt;
}

// A value of the wrong type counts as a missing key and is not converted: with fallback 0, a
// "default" of true read as float gives 0, while 1 gives 1.
template <typename T> T value(const Json& j, const char* key, T fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if constexpr (std::is_same_v<T, bool>)
        return v.is_boolean() ? v.get<bool>() : fallback;
    else if constexpr (std::is_same_v<T, std::string>)
        return v.is_string() ? v.get<std::string>() : fallback;
    else
        return v.is_number() ? v.get<T>() : fallback;
}

// Also called on a whole state object that carries "clip" or "clips" itself, so the keys read here
// share a namespace with those of a state.
MotionDef parseMotion(const Json& j) {
    MotionDef m;
    m.clip = value<std::string>(j, "clip", "");
    if (j.contains("clips") && j["clips"].is_array())
        for (const Json& c : j["clips"])
            if (c.is_string()) m.variants.push_back(c.get<std::string>());
    m.selectParameter = value<std::string>(j, "select", "");
    m.threshold = value<float>(j, "threshold", 0.0f);
    m.timeScale = value<float>(j, "timeScale", 1.0f);
    m.scaledBySpeedParameter = value<bool>(j, "scaled", true);
    return m;
}

} // namespace

std::optional<ControllerDef> parseController(const Json& json, std::string* error,
                                             std::vector<std::string>* warnings) {
    auto warn = [&](std::string why) {
        if (warnings) warnings->push_back(std::move(why));
    };
    if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array() ||
        json["layers"].empty()) {
        if (error) *error = "a controller needs a non-empty \"layers\" list";
        return std::nullopt;
    }
    ControllerDef def;
    def.name = value<std::string>(json, "name", def.name);
    if (json.contains("parameters") && json["parameters"].is_array())
        for (const Json& p : json["parameters"]) {
            const auto type = parameterType(value<std::string>(p, "type", "float"));
            const std::string name = value<std::string>(p, "name", "");
            if (name.empty() || !type) {
                warn("a parameter has no name or an unknown type; skipped");
                continue;
            }
            def.parameters.push_back({name, *type, value<float>(p, "default", 0.0f)});
        }
    for (const Json& l : json["layers"]) {
        if (!l.is_object()) {
            warn("a layer is not an object; skipped");
            continue;
        }
        LayerDef layer;
        layer.name = value<std::string>(l, "name", "Layer");
        layer.weight = value<float>(l, "weight", 1.0f);
        layer.defaultState = value<std::string>(l, "default", "");
        if (l.contains("mask") && l["mask"].is_array())
            for (const Json& m : l["mask"])
                if (m.is_string()) layer.mask.push_back(m.get<std::string>());
        if (l.contains("states") && l["states"].is_array())
            for (const Json& s : l["states"]) {
                StateDef state;
                if (s.is_string()) {
                    state.name = s.get<std::string>();
                    state.motions.push_back({.clip = state.name});
                    layer.states.push_back(std::move(state));
                    continue;
                }
                // Past this check "name" is known to be a non-empty string, which the unguarded
                // get below relies on.
                if (!s.is_object() || value<std::string>(s, "name", "").empty()) {
                    warn(layer.name + ": a state has no name; skipped");
                    continue;
                }
                state.name = s["name"].get<std::string>();
                state.blendParameter = value<std::string>(s, "blend", "");
                state.speed = value<float>(s, "speed", 1.0f);
                state.speedParameter = value<std::string>(s, "speedParameter", "");
                if (s.contains("loop") && s["loop"].is_boolean()) state.loop = s["loop"].get<bool>();
                // The first form present wins. A "motions" array, even an empty one, rules out
                // "clip" and the fallback to the state's own name, so "motions": [] gives a state
                // that poses nothing.
                if (s.contains("motions") && s["motions"].is_array()) {
                    for (const Json& m : s["motions"])
                        if (m.is_object()) state.motions.push_back(parseMotion(m));
                } else if (s.contains("clip") || s.contains("clips")) {
                    state.motions.push_back(parseMotion(s));
                } else if (!value<bool>(s, "empty", false)) {
                    state.motions.push_back({.clip = state.name});
                }
                // Stored as an ordinary transition without conditions, ahead of the layer's own
                // list. A state "Land" with "next": "Idle" and no other keys gives Land to Idle at
                // exit time 1 with duration 0.1. This has to come before the move below, after
                // which state.name can no longer be relied on.
                if (s.contains("next") && s["next"].is_string())
                    layer.transitions.push_back({.from = state.name,
                                                 .to = s["next"].get<std::string>(),
                                                 .exitTime = value<float>(s, "nextAt", 1.0f),
                                                 .duration = value<float>(s, "nextDuration", 0.1f)});
                layer.states.push_back(std::move(state));
            }
        if (l.contains("transitions") && l["transitions"].is_array())
            for (const Json& t : l["transitions"]) {
                TransitionDef tr;
                tr.from = value<std::string>(t, "from", "");
                tr.to = value<std::string>(t, "to", "");
                tr.duration = value<float>(t, "duration", 0.1f);
                tr.canTransitionToSelf = value<bool>(t, "toSelf", false);
                if (t.contains("exitTime") && t["exitTime"].is_number())
                    tr.exitTime = t["exitTime"].get<float>();
                if (t.contains("conditions") && t["conditions"].is_array())
                    for (const Json& c : t["conditions"]) {
                        const auto op = conditionOp(value<std::string>(c, "op", "if"));
                        // Dropping just the bad condition would leave a transition that fires more
                        // easily than written, so the whole transition goes. Clearing the target
                        // makes the check after the loop discard it, with a second warning.
                        if (!op) {
                            warn(layer.name + ": unknown condition op; transition skipped");
                            tr.to.clear();
                            break;
                        }
                        tr.conditions.push_back(
                            {value<std::string>(c, "parameter", ""), *op, value<float>(c, "value", 0.0f)});
                    }
                if (tr.to.empty())
                    warn(layer.name + ": a transition has no target; skipped");
                else
                    layer.transitions.push_back(std::move(tr));
            }
        def.layers.push_back(std::move(layer));
    }
    // Reached when the list had entries but none of them was an object.
    if (def.layers.empty()) {
        if (error) *error = "no usable layer";
        return std::nullopt;
    }
    return def;
}

// Returns the first match or -1. Transition::from also uses -1, for any state, so a failed search
// must be caught before the result is stored there.
int Controller::Layer::find(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int Controller::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Controller::clipSlot(const Clip* clip) const {
    auto it = clipSlots_.find(clip);
    return it == clipSlots_.end() ? -1 : it->second;
}

std::shared_ptr<const Controller> Controller::build(const ControllerDef& def, const AnimLibrary& library) {
    auto c = std::make_shared<Controller>();
    c->name_ = def.name;
    for (const ParameterDef& p : def.parameters) {
        if (c->parameterIndex(p.name) >= 0) {
            log::warn("controller '{}': parameter '{}' declared twice; the first is kept", def.name, p.name);
            continue;
        }
        c->parameters_.push_back(p);
    }
    // An empty and an unknown name both give -1, but the empty one is not logged because states
    // use it to mean no parameter.
    auto param = [&](const std::string& name, const std::string& where) {
        if (name.empty()) return -1;
        const int i = c->parameterIndex(name);
        if (i < 0) log::warn("controller '{}': {} names unknown parameter '{}'", def.name, where, name);
        return i;
    };
    auto clip = [&](const std::string& name, const std::string& state) -> std::shared_ptr<const Clip> {
        auto found = library.clip(name);
        if (!found) {
            log::warn("controller '{}': state '{}' uses missing clip '{}'; it will pose nothing", def.name,
                      state, name);
            return nullptr;
        }
        // The slot is the clip's position in clips_, so the size is read before the push: states
        // using Run, Walk and Run again get slots 0, 1 and 0. The raw pointer works as a key
        // because clips_ shares ownership, which keeps the address from being reused while the
        // controller lives.
        if (!c->clipSlots_.count(found.get())) {
            c->clipSlots_[found.get()] = static_cast<int>(c->clips_.size());
            c->clips_.push_back(found);
        }
        return found;
    };
    for (const LayerDef& ld : def.layers) {
        Layer layer;
        layer.name = ld.name;
        layer.weight = clamp01(ld.weight);
        layer.mask = ld.mask;
        for (const StateDef& sd : ld.states) {
            if (layer.find(sd.name) >= 0) {
                log::warn("controller '{}': layer '{}' has state '{}' twice; the first is kept", def.name,
                          ld.name, sd.name);
                continue;
            }
            State st;
            st.name = sd.name;
            st.speed = sd.speed;
            st.loop = sd.loop;
            st.blendParameter = param(sd.blendParameter, "state '" + sd.name + "'");
            st.speedParameter = param(sd.speedParameter, "state '" + sd.name + "'");
            for (const MotionDef& md : sd.motions) {
                Motion m;
                m.threshold = md.threshold;
                m.timeScale = md.timeScale;
                m.scaled = md.scaledBySpeedParameter;
                // Variants take precedence, and md.clip is then ignored even if none of them is
                // found. Missing variants close up: with A, B and C listed and B missing, C moves
                // from position 2 to 1.
                if (!md.variants.empty()) {
                    for (const std::string& v : md.variants)
                        if (auto cl = clip(v, sd.name)) m.clips.push_back(cl);
                    m.selectParameter = param(md.selectParameter, "state '" + sd.name + "'");
                } else if (auto cl = clip(md.clip, sd.name)) {
                    m.clips.push_back(cl);
                }
                // A motion without clips is dropped but its state stays, so transitions to that
                // state still resolve.
                if (!m.clips.empty()) st.motions.push_back(std::move(m));
            }
            // Orders motions by rising threshold, so that the two around a blend value are
            // neighbours: 5, 0, 2 becomes 0, 2, 5. Equal thresholds keep the order of the
            // definition.
            std::stable_sort(st.motions.begin(), st.motions.end(),
                             [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
            layer.states.push_back(std::move(st));
        }
        // Guarantees that index 0 exists, which the default state below falls back to.
        if (layer.states.empty()) {
            log::warn("controller '{}': layer '{}' has no states; an empty one is added", def.name, ld.name);
            layer.states.push_back({.name = "Empty"});
        }
        layer.defaultState = ld.defaultState.empty() ? 0 : layer.find(ld.defaultState);
        if (layer.defaultState < 0) {
            log::warn("controller '{}': layer '{}' default state '{}' does not exist; using '{}'", def.name,
                      ld.name, ld.defaultState, layer.states[0].name);
            layer.defaultState = 0;
        }
        for (const TransitionDef& td : ld.transitions) {
            Transition t;
            t.from = td.from.empty() ? -1 : layer.find(td.from);
            t.to = layer.find(td.to);
            // An index of -1 is right for an empty "from" and wrong for a name that was not found,
            // so the text tells the two apart. Without that, a misspelt source would turn into a
            // transition from any state.
            if ((!td.from.empty() && t.from < 0) || t.to < 0) {
                log::warn("controller '{}': transition '{}' -> '{}' names a missing state; skipped", def.name,
                          td.from.empty() ? "any" : td.from, td.to);
                continue;
            }
            t.exitTime = td.exitTime;
            t.duration = std::max(0.0f, td.duration);
            t.canTransitionToSelf = td.canTransitionToSelf;
            bool ok = true;
            // One unknown or empty parameter name discards the whole transition. The loop still
            // runs on so that each unknown name is logged, and the -1 conditions it stores go away
            // with t.
            for (const ConditionDef& cd : td.conditions) {
                const int p = param(cd.parameter, "a transition to '" + td.to + "'");
                if (p < 0) ok = false;
                t.conditions.push_back({p, cd.op, cd.value});
            }
            if (ok) layer.transitions.push_back(std::move(t));
        }
        c->layers_.push_back(std::move(layer));
    }
    // Covers a definition without layers, which parseController refuses but code can build. After
    // this, layer 0 and its state 0 exist in the finished controller.
    if (c->layers_.empty()) c->layers_.push_back({.name = "Base", .states = {{.name = "Empty"}}});
    return c;
}

} // namespace eng
