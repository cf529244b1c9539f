/*
 * Turns JSON into keyframed clips and samples them as poses. parseClip collects keys and events as
 * they come, then finalizeClip puts them into the form sampling relies on: times within the clip,
 * keys in time order, quaternions derived from the Euler angles. At playback, localTime folds a
 * running time into the clip, and sample adds a track's rotation and offset to a rest pose. Both
 * channels find their surrounding keys through findSpan, so looping and the clip's ends are
 * handled there once. A clip whose keys or length are changed by hand needs finalizeClip before it
 * is sampled.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Four keys around t: j-1, j, j+1, j+2 on the clip's (periodic, when looping) key line.
struct Span {
    int k[4];     // indices into the key array
    float t[4];   // their times on the unwrapped line
    bool edge[4]; // non-looping ends: zero tangent there
    float s;      // 0..1 between k[1] and k[2]
};

// Needs at least one key, sorted by time. Example: a looping clip of length 1 with keys at 0.2 and
// 0.7, sampled at 0.1, gives j = -1, so k[1] is the last key unwrapped to -0.3, k[2] is the first
// at 0.2, and s = 0.4 / 0.5 = 0.8.
template <typename K> Span findSpan(const std::vector<K>& keys, float t, bool loop, float length) {
    const int n = static_cast<int>(keys.size());
    Span sp{};
    auto put = [&](int slot, int j) {
        if (loop) {
            // The remainder of a negative j is negative in C++, hence the second modulo. With n =
            // 3, j = -1 becomes key 2 with wraps = -1, one length earlier.
            const int m = ((j % n) + n) % n;
            const int wraps = (j - m) / n;
            sp.k[slot] = m;
            sp.t[slot] = keys[m].time + static_cast<float>(wraps) * length;
            sp.edge[slot] = false;
        } else {
            // Without looping, indices past an end repeat the end key, so a pose holds before the
            // first key and after the last.
            const int m = std::clamp(j, 0, n - 1);
            sp.k[slot] = m;
            sp.t[slot] = keys[m].time;
            sp.edge[slot] = (j <= 0 || j >= n - 1);
        }
    };
    int j;
    if (t < keys[0].time) {
        j = loop ? -1 : 0;
    } else {
        // Stops at the last key whose time is not after t. Of several keys at one time the last
        // wins, so two keys at the same time make a jump.
        j = 0;
        while (j + 1 < n && keys[j + 1].time <= t)
            ++j;
    }
    for (int i = 0; i < 4; ++i)
        put(i, j - 1 + i);
    const float dt = sp.t[2] - sp.t[1];
    // Keys closer than a microsecond would divide by almost zero, so s snaps to one side instead.
    sp.s = dt > 1e-6f ? std::clamp((t - sp.t[1]) / dt, 0.0f, 1.0f) : (t >= sp.t[2] ? 1.0f : 0.0f);
    if (!loop && (t <= keys[0].time)) sp.s = 0;
    // Past the last key both middle slots hold that same key, and s = 0 selects it plainly.
    if (!loop && j == n - 1) sp.s = 0;
    return sp;
}

// Cubic Hermite between k[1] and k[2]. Each tangent is the slope between the neighbouring keys in
// units per second, which is why it is multiplied by dt: unevenly spaced keys still join without a
// kink in speed. With both tangents zero, s = 0.5 gives the exact midpoint.
template <typename K, typename V>
V hermite(const std::vector<K>& keys, const Span& sp, V (*value)(const K&)) {
    const V p1 = value(keys[sp.k[1]]);
    const V p2 = value(keys[sp.k[2]]);
    const float dt = sp.t[2] - sp.t[1];
    if (dt <= 1e-6f) return sp.s >= 1 ? p2 : p1;
    auto tangent = [&](int slot) -> V {
        // A zero tangent at the first and last key makes a non-looping clip ease in and out.
        if (sp.edge[slot]) return V(0);
        const float span = sp.t[slot + 1] - sp.t[slot - 1];
        if (span <= 1e-6f) return V(0);
        return (value(keys[sp.k[slot + 1]]) - value(keys[sp.k[slot - 1]])) / span;
    };
    const V m1 = tangent(1), m2 = tangent(2);
    const float s = sp.s, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p1 + (s3 - 2 * s2 + s) * dt * m1 + (-2 * s3 + 3 * s2) * p2 +
           (s3 - s2) * dt * m2;
}

Vec3 eulerOf(const RotationKey& k) {
    return k.euler;
}
Vec3 offsetOf(const PositionKey& k) {
    return k.offset;
}

} // namespace

int Clip::findTrack(std::string_view target) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].target == target) return static_cast<int>(i);
    return -1;
}

// Looping wraps and otherwise the time is clamped. With length 2, -0.5 s becomes 1.5 when looping
// and 0 when not.
float Clip::localTime(double seconds) const {
    if (length <= 0) return 0;
    if (loop) {
        double t = std::fmod(seconds, static_cast<double>(length));
        // fmod keeps the sign of its first argument, so negative times are shifted up by one
        // cycle.
        if (t < 0) t += length;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(length)));
}

// Returns false and leaves out untouched when the track has no rotation keys, which lets sample
// keep the rest rotation.
bool Clip::sampleRotation(const ClipTrack& track, float t, Quat& out) const {
    const auto& keys = track.rotations;
    if (keys.empty()) return false;
    if (keys.size() == 1) {
        out = keys[0].rotation;
        return true;
    }
    const Span sp = findSpan(keys, t, loop, length);
    switch (interpolation) {
    case Interpolation::Step:
        // s reaches 1 when a looping clip is sampled exactly at its length and its first key is at
        // 0; the wrapped first key is then the right one.
        out = keys[sp.k[sp.s >= 1 ? 2 : 1]].rotation;
        break;
    case Interpolation::Linear:
        // slerp turns the short way round, whereas Smooth below interpolates the Euler angles
        // themselves: from 0 to 270 degrees it turns through 270, not back through 90.
        out = glm::slerp(keys[sp.k[1]].rotation, keys[sp.k[2]].rotation, sp.s);
        break;
    case Interpolation::Smooth:
        out = eulerDegrees(hermite(keys, sp, &eulerOf));
        break;
    }
    return true;
}

bool Clip::samplePosition(const ClipTrack& track, float t, Vec3& out) const {
    const auto& keys = track.positions;
    if (keys.empty()) return false;
    if (keys.size() == 1) {
        out = keys[0].offset;
        return true;
    }
    const Span sp = findSpan(keys, t, loop, length);
    switch (interpolation) {
    case Interpolation::Step:
        out = keys[sp.k[sp.s >= 1 ? 2 : 1]].offset;
        break;
    case Interpolation::Linear:
        out = glm::mix(keys[sp.k[1]].offset, keys[sp.k[2]].offset, sp.s);
        break;
    case Interpolation::Smooth:
        out = hermite(keys, sp, &offsetOf);
        break;
    }
    return true;
}

BonePose Clip::sample(const ClipTrack& track, float t, const BonePose& rest) const {
    BonePose p = rest;
    Quat q;
    // The key rotation is applied first, in the rest pose's own frame. The offset below is added
    // unrotated, in the frame rest.position is given in.
    if (sampleRotation(track, t, q)) p.rotation = rest.rotation * q;
    Vec3 d;
    if (samplePosition(track, t, d)) p.position = rest.position + d;
    return p;
}

namespace {

template <typename K> void tidyKeys(std::vector<K>& keys, const Clip& clip) {
    for (K& k : keys)
        k.time = std::clamp(k.time, 0.0f, clip.length);
    // Clamping comes first because it can change times; the stable sort then keeps keys with equal
    // times in their given order, which findSpan's choice of the last one depends on.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    // A looping clip comes back to its first key by itself; a key at the very end would
    // sit on top of the wrapped first key.
    if (clip.loop && keys.size() > 1 && keys.back().time >= clip.length - 1e-4f) keys.pop_back();
}

} // namespace

// Returns false before touching any key or event when the length is unusable. Otherwise it
// rebuilds each quaternion from euler, so a value written straight to rotation is overwritten.
bool finalizeClip(Clip& clip, std::string* error) {
    // Written as a negated comparison so that NaN is refused too; the second test refuses
    // infinity.
    if (!(clip.length > 0) || !std::isfinite(clip.length)) {
        if (error) *error = "length must be a positive number of seconds";
        return false;
    }
    for (ClipTrack& track : clip.tracks) {
        tidyKeys(track.rotations, clip);
        tidyKeys(track.positions, clip);
        for (RotationKey& k : track.rotations)
            k.rotation = eulerDegrees(k.euler);
    }
    for (ClipEvent& e : clip.events)
        e.time = std::clamp(e.time, 0.0f, clip.length);
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

namespace {

// Sets time and v only once the whole row has proved valid.
bool readRow(const Json& row, float& time, Vec3& v) {
    if (!row.is_array() || row.size() != 4) return false;
    for (const Json& x : row)
        if (!x.is_number() || !std::isfinite(x.get<double>())) return false;
    time = row[0].get<float>();
    v = {row[1].get<float>(), row[2].get<float>(), row[3].get<float>()};
    return true;
}

// Finds or adds the track, so a target listed under both rotations and positions shares one. The
// reference lasts until the next track is added, as push_back may move the array.
ClipTrack& trackFor(Clip& clip, const std::string& target) {
    const int i = clip.findTrack(target);
    if (i >= 0) return clip.tracks[static_cast<size_t>(i)];
    clip.tracks.push_back({target, {}, {}});
    return clip.tracks.back();
}

} // namespace

// A bad name or length fails the whole clip; other faults are reported as warnings and the faulty
// part is skipped or replaced. Warnings may already have been added when the result is empty.
std::optional<Clip> parseClip(const Json& json, std::string* error, std::vector<std::string>* warnings) {
    auto fail = [&](std::string why) -> std::optional<Clip> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto warn = [&](std::string why) {
        if (warnings) warnings->push_back(std::move(why));
    };
    if (!json.is_object()) return fail("a clip must be a JSON object");
    Clip clip;
    if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty())
        return fail("missing \"name\"");
    clip.name = json["name"].get<std::string>();
    if (!json.contains("length") || !json["length"].is_number()) return fail("missing \"length\"");
    clip.length = json["length"].get<float>();
    if (json.contains("loop")) {
        if (json["loop"].is_boolean())
            clip.loop = json["loop"].get<bool>();
        else
            warn("\"loop\" is not true/false; not looping");
    }
    if (json.contains("interpolation")) {
        const std::string mode =
            json["interpolation"].is_string() ? json["interpolation"].get<std::string>() : "";
        if (mode == "linear")
            clip.interpolation = Interpolation::Linear;
        else if (mode == "step")
            clip.interpolation = Interpolation::Step;
        else if (mode == "smooth")
            clip.interpolation = Interpolation::Smooth;
        else
            warn("unknown interpolation; using smooth");
    }
    for (const char* section : {"rotations", "positions"}) {
        if (!json.contains(section)) continue;
        const Json& tracks = json[section];
        if (!tracks.is_object()) {
            warn(std::string("\"") + section + "\" is not an object; ignored");
            continue;
        }
        const bool rot = section[0] == 'r';
        for (const auto& [target, rows] : tracks.items()) {
            if (!rows.is_array()) {
                warn(target + ": keys are not a list; ignored");
                continue;
            }
            // Created before the rows are read, so a target without a usable key still gets a
            // track; sampling it gives the rest pose.
            ClipTrack& track = trackFor(clip, target);
            for (const Json& row : rows) {
                float t;
                Vec3 v;
                if (!readRow(row, t, v)) {
                    warn(target + ": a key is not [time, x, y, z]; skipped");
                    continue;
                }
                // Only warns: the raw time is stored and finalizeClip clamps it. The small
                // tolerance spares keys that miss the end by rounding.
                if (t < 0 || t > clip.length + 1e-4f) warn(target + ": a key lies outside the clip; clamped");
                // The empty quaternion is a placeholder until finalizeClip computes it from the
                // angles.
                if (rot)
                    track.rotations.push_back({t, v, {}});
                else
                    track.positions.push_back({t, v});
            }
        }
    }
    if (json.contains("events")) {
        if (!json["events"].is_array())
            warn("\"events\" is not a list; ignored");
        else
            for (const Json& e : json["events"]) {
                // Event times outside the clip are clamped later without a warning, unlike key
                // times.
                if (e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_string())
                    clip.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
                else
                    warn("an event is not [time, name]; skipped");
            }
    }
    std::string why;
    // A zero or negative length gets this far and is refused here.
    if (!finalizeClip(clip, &why)) return fail(why);
    return clip;
}

} // namespace eng
