/*
 * Plays a controller's states on layers and writes the blended pose to a skeleton and to plain
 * scene objects. setController resets the playback state and the parameters, and rebind maps clip
 * tracks to channels. Each update then steps the layers (time, events, fades, transitions), has
 * applyPose mix the sampled clips, and last sends the collected events. The weighted clips of a
 * state come from gatherMotions, on which length, rate, looping and sampling all rest.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Animator::Animator(std::shared_ptr<const Controller> controller) {
    setController(std::move(controller));
}

Animator::Animator(const Animator& o)
    : ComponentOf<Animator>(o), speed(o.speed), useUnscaledTime(o.useUnscaledTime),
      controller_(o.controller_), layers_(o.layers_), params_(o.params_) {
    // Bindings point into the original's tree and handlers may capture it: neither is copied.
}

Animator::~Animator() {
    // system_ is null once onDisable has run or the system itself is gone, so the removal happens
    // at most once.
    if (system_) system_->remove(this);
}

void Animator::warnOnce(const std::string& what) const {
    // One set shared by all animators and keyed by the full text: two animators with the same
    // complaint log it once, and a message that held a changing value would be logged for each
    // value.
    static std::unordered_set<std::string> said;
    if (said.insert(what).second) log::warn("{}", what);
}

void Animator::setController(std::shared_ptr<const Controller> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    params_.clear();
    if (controller_) {
        for (const Controller::Layer& l : controller_->layers()) {
            LayerRuntime rt;
            rt.weight = l.weight;
            rt.current = {l.defaultState, 0.0, true};
            layers_.push_back(rt);
        }
        // Parameters of all types are kept as floats; an Int default is rounded here, so 2.6
        // starts as 3.
        for (const ParameterDef& p : controller_->parameters())
            params_.push_back(p.type == ParameterType::Int ? std::round(p.defaultValue) : p.defaultValue);
    }
    // The track tables belong to the old controller's clips. Without an object they cannot be
    // rebuilt yet, and ensureBound does it at the first update.
    bound_ = false;
    if (object()) rebind();
}

void Animator::ensureBound() {
    if (!bound_) rebind();
}

// Rebuilds the channels (one per animated bone or object) and the tables indexed by them. Returns
// false when there is nothing to bind or a clip names a target that is not found; the remaining
// tracks still play.
bool Animator::rebind() {
    bound_ = true;
    if (!object() || !controller_) return false;
    bool ok = true;
    std::vector<Channel> old = std::move(channels_);
    channels_.clear();
    skeleton_ = object()->getInChildren<Skeleton>(true);
    Skeleton* sk = skeleton_.get();
    if (sk) {
        if (!sk->bound()) sk->bind();
        // Bones are added first and in order, so channel i is bone i, and a track name shared by a
        // bone and another object goes to the bone.
        for (int i = 0; i < sk->boneCount(); ++i)
            channels_.push_back({sk->boneName(i), sk->bone(i), sk->bindLocal(i), i});
    }
    auto findChannel = [this](const std::string& name) {
        for (size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].name == name) return static_cast<int>(i);
        return -1;
    };
    const auto& clips = controller_->clips();
    // trackChannels_[slot][k] is the channel of track k of the clip in that slot, or -1.
    trackChannels_.assign(clips.size(), {});
    for (size_t slot = 0; slot < clips.size(); ++slot) {
        const Clip& clip = *clips[slot];
        for (const ClipTrack& track : clip.tracks) {
            int ch = findChannel(track.target);
            if (ch < 0) {
                SceneObject* target = object()->findDeep(track.target);
                if (target) {
                    // Keep the rest pose taken at the first binding: the object may be
                    // mid-animation now.
                    BonePose rest{target->localPosition(), target->localRotation()};
                    for (const Channel& c : old)
                        if (c.name == track.target && c.object.get() == target) rest = c.rest;
                    channels_.push_back({track.target, target, rest, -1});
                    ch = static_cast<int>(channels_.size()) - 1;
                } else {
                    warnOnce(fmt::format("animator on '{}': clip '{}' animates '{}', which is not there",
                                         object()->name(), clip.name, track.target));
                    ok = false;
                }
            }
            // A missing target is stored too, as -1: skipping it would shift the tracks after it
            // onto the wrong channels in accumulate.
            trackChannels_[slot].push_back(ch);
        }
    }
    const size_t nc = channels_.size();
    // One flag per channel for each layer. An empty mask leaves them all at 1, so the layer poses
    // everything it has tracks for.
    layerMask_.assign(layers_.size(), std::vector<char>(nc, 1));
    for (size_t li = 0; li < layers_.size(); ++li) {
        const auto& mask = controller_->layers()[li].mask;
        if (mask.empty()) continue;
        for (size_t c = 0; c < nc; ++c)
            layerMask_[li][c] = std::find(mask.begin(), mask.end(), channels_[c].name) != mask.end();
    }
    // One block for all layers: channel c of layer li sits at li * nc + c.
    accum_.assign(layers_.size() * nc, {});
    bonePose_.resize(sk ? static_cast<size_t>(sk->boneCount()) : 0);
    return ok;
}

// --- per-state helpers ------------------------------------------------------------------

void Animator::gatherMotions(const Controller::State& st, std::vector<MotionWeight>& out) const {
    // Lists the clips the state plays at the current parameter values, with weights that add up to
    // 1 and the playback rate of each. The list is empty only for a state without motions.
    out.clear();
    const auto& ms = st.motions;
    if (ms.empty()) return;
    const float speedParam = st.speedParameter >= 0 ? params_[st.speedParameter] : 1.0f;
    auto push = [&](const Controller::Motion& m, float w) {
        if (w <= 0) return;
        size_t pick = 0;
        if (m.selectParameter >= 0 && m.clips.size() > 1) {
            // The parameter picks one clip of the motion by its rounded value, held within the
            // list: with three clips, 5 picks the last and -1 the first.
            const long v = std::lround(params_[m.selectParameter]);
            pick = static_cast<size_t>(std::clamp(v, 0L, static_cast<long>(m.clips.size()) - 1));
        }
        out.push_back({m.clips[pick].get(), w, m.timeScale * (m.scaled ? speedParam : 1.0f)});
    };
    if (st.blendParameter < 0 || ms.size() == 1) {
        push(ms[0], 1);
        return;
    }
    // Thresholds must ascend. A value at or beyond either end plays that end's motion alone;
    // between two, their shares follow the distance. With thresholds 0, 2 and 6 a value of 3 gives
    // w = 0.25, so the second motion weighs 0.75 and the third 0.25.
    const float v = params_[st.blendParameter];
    if (v <= ms.front().threshold) return push(ms.front(), 1);
    if (v >= ms.back().threshold) return push(ms.back(), 1);
    for (size_t i = 0; i + 1 < ms.size(); ++i) {
        const float a = ms[i].threshold, b = ms[i + 1].threshold;
        if (v >= a && v < b) {
            const float w = b > a ? (v - a) / (b - a) : 1.0f;
            push(ms[i], 1 - w);
            push(ms[i + 1], w);
            return;
        }
    }
}

float Animator::stateLength(const Controller::State& st) const {
    // motionScratch_ is one buffer shared by the const helpers, so a caller must gather again
    // before it reads the list for a different state.
    gatherMotions(st, motionScratch_);
    // Weighted mean of the clip lengths: 0.75 of a 1 s clip and 0.25 of a 2 s clip make a state of
    // 1.25 s.
    float len = 0;
    for (const MotionWeight& m : motionScratch_)
        len += m.weight * m.clip->length;
    return len;
}

float Animator::stateRate(const Controller::State& st) const {
    gatherMotions(st, motionScratch_);
    // Without motions no entry carries the speed parameter, so it is applied here.
    if (motionScratch_.empty())
        return st.speed * (st.speedParameter >= 0 ? params_[st.speedParameter] : 1.0f);
    float rate = 0;
    for (const MotionWeight& m : motionScratch_)
        rate += m.weight * m.rate;
    return st.speed * rate;
}

bool Animator::stateLoops(const Controller::State& st) const {
    // A loop setting on the state wins; otherwise the heaviest clip decides, the first one on a
    // tie.
    if (st.loop) return *st.loop;
    gatherMotions(st, motionScratch_);
    const MotionWeight* best = nullptr;
    for (const MotionWeight& m : motionScratch_)
        if (!best || m.weight > best->weight) best = &m;
    return best ? best->clip->loop : false;
}

namespace {
// Turns running time, where 1 is one full pass, into a position within the clip. Looping takes the
// fraction, so 2.25 gives 0.25 and -0.25 gives 0.75; without looping 2.25 stays at the end, 1.
double phaseOf(double normalized, bool loop) {
    return loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
}
} // namespace

// --- playback ---------------------------------------------------------------------------

int Animator::resolveLayer(std::string_view state, int layer) const {
    if (!controller_) return -1;
    const auto& layers = controller_->layers();
    if (layer >= static_cast<int>(layers.size())) {
        warnOnce(
            fmt::format("controller '{}' has no layer {} (state '{}')", controller_->name(), layer, state));
        return -1;
    }
    // A layer given by number is the only one searched; a negative one searches them all in order,
    // and the first that has the state wins.
    if (layer >= 0) return layers[layer].find(state) >= 0 ? layer : -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].find(state) >= 0) return static_cast<int>(i);
    return -1;
}

bool Animator::hasState(std::string_view state, int layer) const {
    return resolveLayer(state, layer) >= 0;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    const int li = resolveLayer(state, layer);
    if (li < 0) {
        warnOnce(fmt::format("controller '{}': no state '{}' to play; the current state goes on",
                             controller_ ? controller_->name() : "(none)", state));
        return;
    }
    LayerRuntime& L = layers_[li];
    const int s = controller_->layers()[li].find(state);
    // kKeepTime asks for the state without a restart. If a fade is heading to it, the fade ends at
    // once and the state goes on from its own time; if it already plays alone, nothing changes.
    if (normalizedTime == kKeepTime) {
        if (L.fading && L.next.state == s) {
            L.current = L.next;
            L.fading = false;
            return;
        }
        if (!L.fading && L.current.state == s) return;
        normalizedTime = 0;
    }
    // Marked fresh so that advance also fires an event lying exactly at the start time.
    L.current = {s, std::max(0.0, static_cast<double>(normalizedTime)), true};
    L.fading = false;
    L.next = {};
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    const int li = resolveLayer(state, layer);
    if (li < 0) {
        warnOnce(fmt::format("controller '{}': no state '{}' to cross-fade to; the current state goes on",
                             controller_ ? controller_->name() : "(none)", state));
        return;
    }
    const int s = controller_->layers()[li].find(state);
    startFade(li, s, normalizedDuration, normalizedTimeOffset == kKeepTime ? 0.0f : normalizedTimeOffset);
}

// Shared by crossFade and the controller's transitions. The layer holds one fade at a time, so a
// running one is settled before the new one is set up.
void Animator::startFade(int li, int state, float normalizedDuration, float offset) {
    LayerRuntime& L = layers_[li];
    if (L.fading) {
        // An interrupted fade settles on whichever side was ahead.
        if (L.fadeDuration <= 0 || L.fadeElapsed >= 0.5f * L.fadeDuration) L.current = L.next;
        L.fading = false;
    }
    const float sourceLength =
        L.current.state >= 0 ? stateLength(controller_->layers()[li].states[L.current.state]) : 0;
    // The duration is a fraction of the source state's length: 0.25 of a 2 s state fades for 0.5
    // s. A source without length makes it plain seconds.
    const float seconds = normalizedDuration * (sourceLength > 0 ? sourceLength : 1.0f);
    const Playing dest{state, std::max(0.0, static_cast<double>(offset)), true};
    // With nothing to fade from, or no time to do it in, the layer switches at once and no fade is
    // left for stepLayer to finish.
    if (L.current.state < 0 || seconds <= 0) {
        L.current = dest;
        return;
    }
    L.next = dest;
    L.fading = true;
    L.fadeElapsed = 0;
    L.fadeDuration = seconds;
}

// --- parameters -------------------------------------------------------------------------

int Animator::paramIndex(std::string_view name, ParameterType type) const {
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0) {
        warnOnce(fmt::format("controller '{}' has no parameter '{}'",
                             controller_ ? controller_->name() : "(none)", name));
        return -1;
    }
    const ParameterType have = controller_->parameters()[i].type;
    // Bool and Trigger parameters accept each other's calls; other types must match exactly. A
    // mismatch gives -1, on which setters do nothing and getters return a zero value.
    const bool boolish = [](ParameterType t) {
        return t == ParameterType::Bool || t == ParameterType::Trigger;
    }(have);
    const bool fits =
        have == type || (boolish && (type == ParameterType::Bool || type == ParameterType::Trigger));
    if (!fits) {
        warnOnce(fmt::format("controller '{}': parameter '{}' is set as the wrong type", controller_->name(),
                             name));
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    // A NaN or infinity let in here would spread through blend weights and rates into the pose, so
    // it is stored as 0.
    if (const int i = paramIndex(name, ParameterType::Float); i >= 0)
        params_[i] = std::isfinite(value) ? value : 0.0f;
}
float Animator::getFloat(std::string_view name) const {
    const int i = paramIndex(name, ParameterType::Float);
    return i >= 0 ? params_[i] : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16,777,216 in size; larger values may come back
    // rounded.
    if (const int i = paramIndex(name, ParameterType::Int); i >= 0) params_[i] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    const int i = paramIndex(name, ParameterType::Int);
    return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (const int i = paramIndex(name, ParameterType::Bool); i >= 0) params_[i] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const int i = paramIndex(name, ParameterType::Bool);
    return i >= 0 && params_[i] != 0;
}
void Animator::setTrigger(std::string_view name) {
    if (const int i = paramIndex(name, ParameterType::Trigger); i >= 0) params_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (const int i = paramIndex(name, ParameterType::Trigger); i >= 0) params_[i] = 0;
}

// --- queries ----------------------------------------------------------------------------

int Animator::layerIndex(std::string_view name) const {
    if (!controller_) return -1;
    const auto& layers = controller_->layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::layerWeight(int layer) const {
    // The base layer plays at full weight whatever the controller gives it, and applyPose treats
    // it so; a layer that does not exist reports 0.
    if (layer <= 0 || layer >= layerCount()) return layer == 0 ? 1.0f : 0.0f;
    return layers_[layer].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        warnOnce(fmt::format("controller '{}' has no layer {} to weigh",
                             controller_ ? controller_->name() : "(none)", layer));
        return;
    }
    if (layer > 0) layers_[layer].weight = std::isfinite(weight) ? clamp01(weight) : 0.0f;
}

namespace {
AnimatorStateInfo infoOf(const Controller::State& st, double time, float length, bool loop) {
    return {st.name, length, time, st.speed, loop};
}
} // namespace

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    // A default-constructed info is the answer for a bad layer or one without a state, so callers
    // need no check of their own first.
    if (layer < 0 || layer >= layerCount() || layers_[layer].current.state < 0) return {};
    const auto& st = controller_->layers()[layer].states[layers_[layer].current.state];
    return infoOf(st, layers_[layer].current.time, stateLength(st), stateLoops(st));
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].fading) return {};
    const auto& st = controller_->layers()[layer].states[layers_[layer].next.state];
    return infoOf(st, layers_[layer].next.time, stateLength(st), stateLoops(st));
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].fading;
}

std::vector<AnimatorClipInfo> Animator::currentClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= layerCount() || layers_[layer].current.state < 0) return out;
    gatherMotions(controller_->layers()[layer].states[layers_[layer].current.state], motionScratch_);
    for (const MotionWeight& m : motionScratch_)
        out.push_back({m.clip->name, m.weight});
    // The stable sort leaves clips of equal weight in the order of the state's motions.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.weight > b.weight; });
    return out;
}

std::string_view Animator::currentClipName(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].current.state < 0) return {};
    gatherMotions(controller_->layers()[layer].states[layers_[layer].current.state], motionScratch_);
    const MotionWeight* best = nullptr;
    for (const MotionWeight& m : motionScratch_)
        if (!best || m.weight > best->weight) best = &m;
    return best ? std::string_view(best->clip->name) : std::string_view();
}

// --- events -----------------------------------------------------------------------------

void Animator::onEvent(std::string name, EventHandler handler) {
    // Handlers add up: several under one name all run, in the order they were added.
    handlers_.emplace_back(std::move(name), std::move(handler));
}

void Animator::dispatchEvents() {
    if (pending_.empty()) return;
    std::vector<PendingEvent> fired;
    // Taken out of pending_ before a handler runs, so events queued from inside a handler land in
    // a list that is not being walked and go out with the next dispatch.
    fired.swap(pending_);
    for (const PendingEvent& p : fired) {
        const AnimationEvent ev{p.event->name, p.clip->name,
                                controller_->layers()[p.layer].states[p.state].name, p.layer, p.event->time};
        // Named handlers run first, then the listener, which gets the events of all names.
        for (const auto& [name, handler] : handlers_)
            if (name == ev.name && handler) handler(ev);
        if (listener_) listener_(ev);
    }
    fired.clear();
    if (pending_.empty()) pending_.swap(fired); // keep the buffer for the next frame
}

// --- stepping ---------------------------------------------------------------------------

void Animator::advance(int li, Playing& p, float dt, bool fireEvents) {
    // Moves p along in normalised time: 0.1 s at rate 1 in a state of 0.5 s adds 0.2. When asked
    // to, it queues the clip events passed on the way.
    const Controller::State& st = controller_->layers()[li].states[p.state];
    float len = stateLength(st);
    // A state without length would divide by zero; with 1 its time simply counts seconds.
    if (len <= 0) len = 1;
    const float rate = stateRate(st);
    const double t0 = p.time;
    double t1 = t0 + static_cast<double>(dt) * rate / len;
    const bool loop = stateLoops(st);
    // Only the lower end is held. Going forward, the time runs past 1, so an exit time above 1 can
    // still be reached; phaseOf keeps the sampled pose at the last frame.
    if (!loop && t1 < 0) t1 = 0;
    // Events fire on forward play only and come from the heaviest clip alone, so two blended clips
    // with similar events do not both fire.
    if (fireEvents && dt > 0 && rate > 0) {
        gatherMotions(st, motionScratch_);
        const MotionWeight* best = nullptr;
        for (const MotionWeight& m : motionScratch_)
            if (!best || m.weight > best->weight) best = &m;
        if (best)
            for (const ClipEvent& e : best->clip->events) {
                const double en = e.time / best->clip->length;
                int count;
                if (loop) {
                    // The span checked leaves out its start, so that an event on a frame boundary
                    // does not fire twice. On the first step the start moves back a hair, or an
                    // event at time 0 would be missed.
                    const double lo = p.fresh ? t0 - 1e-7 : t0;
                    // Counts how often the event's point was passed, loops included: from 0.9 to
                    // 1.3 with the event at 0.1 it is floor(1.2) - floor(0.8) = 1. The cap of 4
                    // bounds what one very long step can queue.
                    count = static_cast<int>(std::floor(t1 - en) - std::floor(lo - en));
                    count = std::min(count, 4);
                } else {
                    // Clamping to the single pass lets an event at the very end fire once: in
                    // later steps both ends are 1 and the span is empty.
                    const double a = std::clamp(t0, 0.0, 1.0), b = std::clamp(t1, 0.0, 1.0);
                    const double lo = p.fresh ? a - 1e-7 : a;
                    count = (lo < en && en <= b) ? 1 : 0;
                }
                for (int k = 0; k < count; ++k)
                    pending_.push_back({&e, best->clip, li, p.state});
            }
    }
    p.time = t1;
    // A step of zero time keeps the mark, so a state started while time stands still has its first
    // event fire once time moves.
    if (dt != 0) p.fresh = false;
}

bool Animator::conditionsMet(const Controller::Transition& t) const {
    // All conditions must hold; an empty list is met, which leaves the exit time alone to decide.
    for (const Controller::Condition& c : t.conditions) {
        const float v = params_[c.parameter];
        bool ok = false;
        switch (c.op) {
        case ConditionOp::If:
            ok = v != 0;
            break;
        case ConditionOp::IfNot:
            ok = v == 0;
            break;
        case ConditionOp::Greater:
            ok = v > c.value;
            break;
        case ConditionOp::Less:
            ok = v < c.value;
            break;
        case ConditionOp::Equals:
            ok = v == c.value;
            break;
        case ConditionOp::NotEquals:
            ok = v != c.value;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::checkTransitions(int li) {
    LayerRuntime& L = layers_[li];
    // Transitions wait until a running fade is over; only play, crossFade or setController cuts
    // into one.
    if (L.fading || L.current.state < 0) return;
    // The order in the controller is the priority: the first transition that qualifies is taken
    // and the rest are not looked at.
    for (const Controller::Transition& t : controller_->layers()[li].transitions) {
        const bool fromHere = t.from == L.current.state;
        // A from of -1 means the transition may start in any state.
        if (!fromHere && t.from != -1) continue;
        if (t.from == -1 && t.conditions.empty() && !t.exitTime) continue; // would fire every frame
        if (t.to == L.current.state && !t.canTransitionToSelf) continue;
        // Compared with the unwrapped time, so in a looping state an exit time of 0.9 stays met
        // from the first pass on and the conditions can still trigger it later.
        if (t.exitTime && L.current.time < *t.exitTime) continue;
        if (!conditionsMet(t)) continue;
        // Triggers are used up only by the transition that is taken; one tested by a transition
        // that failed stays set for a later step.
        for (const Controller::Condition& c : t.conditions)
            if (controller_->parameters()[c.parameter].type == ParameterType::Trigger)
                params_[c.parameter] = 0;
        startFade(li, t.to, t.duration, 0);
        return;
    }
}

void Animator::stepLayer(int li, float dt) {
    LayerRuntime& L = layers_[li];
    if (L.current.state < 0) return;
    // While fading, the source state moves on silently and the destination's events are the ones
    // that fire.
    advance(li, L.current, dt, !L.fading);
    if (L.fading) {
        advance(li, L.next, dt, true);
        // Counted by size, so a fade still completes when a negative speed plays the states
        // backwards.
        L.fadeElapsed += std::fabs(dt);
        if (L.fadeElapsed >= L.fadeDuration) {
            L.current = L.next;
            L.next = {};
            L.fading = false;
        }
    }
    // Runs after the fade has been closed, so a layer can start its next transition in the step
    // that ends the last one. Zero or backward steps take none.
    if (dt > 0) checkTransitions(li);
}

void Animator::accumulate(int li, const Playing& p, float weight) {
    // Adds one playing state into the layer's row of sums, scaled by its share of the fade.
    // applyPose clears the sums first and divides by the weights afterwards.
    if (p.state < 0 || weight <= 0) return;
    const Controller::State& st = controller_->layers()[li].states[p.state];
    const bool loop = stateLoops(st);
    // Gathered here even after stateLoops, which returns without filling the buffer when the state
    // sets its own looping.
    gatherMotions(st, motionScratch_);
    const size_t nc = channels_.size();
    Accum* acc = &accum_[static_cast<size_t>(li) * nc];
    const std::vector<char>& mask = layerMask_[li];
    for (const MotionWeight& m : motionScratch_) {
        const int slot = controller_->clipSlot(m.clip);
        if (slot < 0 || static_cast<size_t>(slot) >= trackChannels_.size()) continue;
        // Clips of a blend are read at the same phase, not the same second, so clips of different
        // lengths stay in step: at 0.5 a 1 s clip is read at 0.5 s and a 2 s clip at 1 s.
        const float t = static_cast<float>(phaseOf(p.time, loop)) * m.clip->length;
        const float w = weight * m.weight;
        const auto& map = trackChannels_[slot];
        for (size_t k = 0; k < m.clip->tracks.size() && k < map.size(); ++k) {
            const int ch = map[k];
            if (ch < 0 || !mask[ch]) continue;
            const Channel& c = channels_[ch];
            const BonePose pose = m.clip->sample(m.clip->tracks[k], t, c.rest);
            Quat q = pose.rotation;
            if (glm::dot(q, c.rest.rotation) < 0) q = -q; // one hemisphere for the weighted sum
            acc[ch].position += w * pose.position;
            acc[ch].rotation += w * Vec4(q.x, q.y, q.z, q.w);
            acc[ch].weight += w;
        }
    }
}

void Animator::applyPose() {
    const size_t nc = channels_.size();
    if (nc == 0) return;
    std::fill(accum_.begin(), accum_.end(), Accum{});
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRuntime& L = layers_[li];
        // The base layer is never skipped, since the other layers are blended over its result.
        if (li > 0 && L.weight <= 0) continue;
        if (L.fading) {
            // The cross-fade is linear: 0.1 s into a fade of 0.4 s the source weighs 0.75 and the
            // destination 0.25.
            const float f = L.fadeDuration > 0 ? clamp01(L.fadeElapsed / L.fadeDuration) : 1.0f;
            accumulate(li, L.current, 1 - f);
            accumulate(li, L.next, f);
        } else {
            accumulate(li, L.current, 1);
        }
    }
    // Needs a weight above 0, which both callers make sure of. The summed rotation is brought back
    // to unit length; if the parts cancelled out, no direction is left and the identity stands in.
    auto resolve = [](const Accum& a) {
        const float len = glm::length(a.rotation);
        const Quat q =
            len > 1e-6f ? Quat(a.rotation.w / len, a.rotation.x / len, a.rotation.y / len, a.rotation.z / len)
                        : Quat(1, 0, 0, 0);
        return BonePose{a.position / a.weight, q};
    };
    for (size_t c = 0; c < nc; ++c) {
        const Channel& ch = channels_[c];
        // Base layer: whatever its states leave unposed rests.
        Accum a = accum_[c];
        // Takes in channels that only one side of a fade animates: with 0.3 posed by clips, the
        // rest pose fills the other 0.7, so the bone eases over instead of jumping.
        if (a.weight < 1) {
            const float r = 1 - a.weight;
            Quat q = ch.rest.rotation;
            a.position += r * ch.rest.position;
            a.rotation += r * Vec4(q.x, q.y, q.z, q.w);
            a.weight = 1;
        }
        BonePose pose = resolve(a);
        // Higher layers go over the result so far, in layer order. A layer of weight 0.5 whose
        // states pose the channel by 0.4 moves it 0.2 of the way; a masked channel has no weight
        // and keeps the pose from below.
        for (int li = 1; li < layerCount(); ++li) {
            const Accum& o = accum_[static_cast<size_t>(li) * nc + c];
            if (o.weight <= 0) continue;
            pose = blendPose(pose, resolve(o), layers_[li].weight * std::min(1.0f, o.weight));
        }
        // Bone poses are gathered and handed to the skeleton in one call after the loop, while
        // plain objects are written directly. An object that has been destroyed is passed over.
        if (ch.bone >= 0) {
            bonePose_[ch.bone] = pose;
        } else if (SceneObject* obj = ch.object.get()) {
            obj->setLocalPosition(pose.position);
            obj->setLocalRotation(pose.rotation);
        }
    }
    if (Skeleton* sk = skeleton_.get())
        sk->setAnimatedPose(bonePose_.data(), static_cast<int>(bonePose_.size()));
}

void Animator::update(float dt) {
    // A culled animator stands still altogether: time, fades, transitions and events stop with the
    // pose.
    if (!controller_ || !object() || culled) return;
    ensureBound();
    const float step = std::isfinite(dt) ? dt * speed : 0.0f;
    for (int li = 0; li < layerCount(); ++li)
        stepLayer(li, step);
    applyPose();
    // Sent after the pose is applied, so a handler that plays another state affects the next pose,
    // not this one.
    dispatchEvents();
}

// --- lifecycle --------------------------------------------------------------------------

void Animator::onEnable() {
    // An engine without an animation system leaves this null, and onUpdate then does the stepping.
    system_ = AnimationSystem::of(engine());
    if (system_) system_->add(this);
}

void Animator::onDisable() {
    if (system_) system_->remove(this);
    system_ = nullptr;
}

void Animator::onUpdate(float dt) {
    // Stepping here as well as in the system would advance the animator twice in a frame.
    if (!system_) update(useUnscaledTime ? engine().time().unscaledDeltaTime : dt);
}

} // namespace eng
