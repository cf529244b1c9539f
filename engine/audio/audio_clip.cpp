/*
 * Makes immutable clips and keeps the table that finds them by name. create() turns bad input away
 * with a log line and null, and mono() and stereo() both go through it. Clips still being made on
 * other threads wait in a pending list until a lookup or registration calls settle(), which moves
 * them into the table.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"

namespace eng {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    assert((channels_ == 1 || channels_ == 2) && sampleRate_ > 0);
    for (float& s : samples_) {
        if (!std::isfinite(s)) s = 0; // a broken recipe must not poison the mix
        peak_ = std::max(peak_, std::abs(s));
    }
}

ClipRef AudioClip::create(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        log::warn("audio clip '{}': {} channels (only 1 or 2 play)", name, channels);
        return nullptr;
    }
    // Five samples in two channels leave half a frame over and are refused; no samples at all pass
    // and give a clip of 0 frames.
    if (sampleRate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        log::warn("audio clip '{}': bad rate {} or sample count {}", name, sampleRate, samples.size());
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

ClipRef AudioClip::mono(std::string name, std::vector<float> samples, int sampleRate) {
    return create(std::move(name), 1, sampleRate, std::move(samples));
}

ClipRef AudioClip::stereo(std::string name, const std::vector<float>& left, const std::vector<float>& right,
                          int sampleRate) {
    const size_t n = std::max(left.size(), right.size());
    // Starts as silence, which pads the shorter side: 3 left and 2 right samples give 6 floats
    // with the last one 0.
    std::vector<float> out(n * 2, 0.0f);
    for (size_t i = 0; i < left.size(); ++i)
        out[i * 2] = left[i];
    for (size_t i = 0; i < right.size(); ++i)
        out[i * 2 + 1] = right[i];
    return create(std::move(name), 2, sampleRate, std::move(out));
}

AudioClips& AudioClips::global() {
    static AudioClips clips;
    return clips;
}

void AudioClips::add(ClipRef clip) {
    settle(); // a later registration of the same name must not undo this one
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

void AudioClips::addLater(std::future<std::vector<ClipRef>> clips) {
    if (clips.valid()) pending_.push_back(std::move(clips));
}

void AudioClips::settle() const {
    if (pending_.empty()) return;
    // Futures are taken in the order they were added, so a later clip replaces an earlier one of
    // the same name. get() on a future blocks until its clips are ready.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& f : pending)
        for (ClipRef& clip : f.get())
            if (clip) clips_[clip->name()] = std::move(clip);
}

ClipRef AudioClips::find(std::string_view name) const {
    // Pending clips are taken in first, so null means that no registration so far has supplied the
    // name.
    settle();
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ClipRef AudioClips::get(std::string_view name) const {
    ClipRef clip = find(name);
    if (!clip) log::warn("audio clip '{}' is not registered", name);
    return clip;
}

std::vector<std::string> AudioClips::names() const {
    settle();
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace eng
