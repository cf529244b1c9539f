/*
 * Gives back a named set of audio clips from the bake cache, or makes them and stores the result
 * for next time. encode() and decode() must agree on field order and types; a change to either
 * calls for a new version, or old entries may be misread. An entry that fails to decode is logged
 * and replaced, not treated as an error.
 */
#include "engine/audio/clip_bake.h"

#include <optional>

#include "engine/core/bake_cache.h"
#include "engine/core/bytes.h"
#include "engine/core/log.h"

namespace eng {
namespace {

std::vector<uint8_t> encode(const std::vector<ClipRef>& clips) {
    ByteWriter w;
    w.put(uint64_t(clips.size()));
    for (const ClipRef& c : clips) {
        w.put(std::string_view(c->name()));
        w.put(int32_t(c->channels()));
        w.put(int32_t(c->sampleRate()));
        w.putArray(c->samples());
    }
    return std::move(w.bytes());
}

std::optional<std::vector<ClipRef>> decode(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    const auto count = r.get<uint64_t>();
    std::vector<ClipRef> clips;
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
        std::string name = r.string();
        const auto channels = r.get<int32_t>(), rate = r.get<int32_t>();
        std::vector<float> samples = r.array<float>();
        // Checked before create(), so fields from a truncated entry never become a clip; the check
        // after the loop then rejects the whole entry.
        if (!r.ok()) break;
        ClipRef clip = AudioClip::create(std::move(name), channels, rate, std::move(samples));
        if (!clip) return std::nullopt;
        clips.push_back(std::move(clip));
    }
    // Leftover bytes also mean a layout mismatch, so they fail the entry too.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return clips;
}

} // namespace

std::vector<ClipRef> bakedClips(std::string_view name, uint32_t version,
                                const std::function<std::vector<ClipRef>()>& make) {
    const BakeCache& cache = BakeCache::global();
    if (const std::optional<std::vector<uint8_t>> stored = cache.load(name, version)) {
        if (std::optional<std::vector<ClipRef>> clips = decode(*stored)) return std::move(*clips);
        log::warn("bake cache: the clips of {} do not read; they are made again", name);
    }
    std::vector<ClipRef> clips = make();
    // encode() dereferences every clip, so nulls from make() must go first.
    std::erase(clips, nullptr);
    if (!cache.folder().empty()) cache.store(name, version, encode(clips));
    return clips;
}

} // namespace eng
