#pragma once
// Animation clips: keyframed local rotations and positions of named targets (skeleton
// bones, or any named child object such as a doll's head or a crocodile's jaw), a loop
// flag, a length and named events.
//
// Keys are relative to the target's rest pose: rotation = rest * key, position = rest +
// key. Rotation keys are authored as Euler degrees (z, then x, then y, as everywhere).
// Linear interpolation slerps between keys; smooth interpolation runs a Catmull-Rom curve
// through the Euler angles (so a key can spin more than half a turn). A looping clip
// wraps from its last key back to its first over the remaining time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/pose.h"
#include "engine/core/json.h"

namespace eng {

enum class Interpolation { Linear, Smooth, Step };

struct RotationKey {
    float time = 0;      // seconds
    Vec3 euler{0, 0, 0}; // degrees, relative to the rest pose
    Quat rotation{1, 0, 0, 0};
};

struct PositionKey {
    float time = 0;       // seconds
    Vec3 offset{0, 0, 0}; // metres from the rest position
};

struct ClipTrack {
    std::string target; // bone or child object name
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
};

struct ClipEvent {
    float time = 0; // seconds
    std::string name;
};

struct Clip {
    std::string name;
    float length = 1; // seconds, > 0
    bool loop = false;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events; // sorted by time

    int findTrack(std::string_view target) const;
    // Local time in [0, length] for a time in seconds: wraps when looping, clamps otherwise.
    float localTime(double seconds) const;
    // Key values at local time t (seconds in [0, length]); false when the track has none.
    bool sampleRotation(const ClipTrack& track, float t, Quat& out) const;
    bool samplePosition(const ClipTrack& track, float t, Vec3& out) const;
    // The pose of the track at t over the given rest pose.
    BonePose sample(const ClipTrack& track, float t, const BonePose& rest) const;
};

// Sorts keys, converts Euler keys, clamps key times into [0, length] and, for a looping
// clip, drops a closing key at `length` (the loop returns to the first key by itself).
// Returns false with a reason in *error when the clip cannot be used (bad length).
bool finalizeClip(Clip& clip, std::string* error = nullptr);

// A clip from its JSON table:
//   { "name": "Run", "length": 0.7, "loop": true, "interpolation": "smooth",
//     "rotations": { "UpperLeg_L": [[0, -35, 0, 0], [0.35, 25, 0, 0]], ... },
//     "positions": { "Hips": [[0, 0, 0.02, 0], ...] },
//     "events": [[0.1, "Step"]] }
// Rows are [time s, x, y, z]. Bad rows are skipped with a reason in *warnings.
std::optional<Clip> parseClip(const Json& json, std::string* error = nullptr,
                              std::vector<std::string>* warnings = nullptr);

} // namespace eng
