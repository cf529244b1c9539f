#pragma once
// The sound of a movie file, decoded whole into a clip for the mixer (float PCM at the
// file's own rate, mono or stereo). Runs on the caller's thread: call it off the main one.
#include <atomic>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

inline constexpr double kMaxMovieAudioSeconds = 300; // longer tracks are cut there

// Null when the file has no sound track; null with *error set when the track does not
// decode. Sound past maxSeconds is left out. Setting *cancel stops the work early (null).
ClipRef decodeMovieAudio(const std::string& path, std::string* error,
                         const std::atomic<bool>* cancel = nullptr,
                         double maxSeconds = kMaxMovieAudioSeconds);

} // namespace eng
