#pragma once
// Writing clips and mixed output as 16-bit PCM WAV files, for listening checks.
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// False (with a log line) when the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> interleaved, int channels, int sampleRate);
bool writeWav(const std::string& path, const AudioClip& clip);

} // namespace eng
