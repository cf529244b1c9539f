/*
 * Writes float samples as a 16-bit PCM WAV file, header first and then the samples in the order
 * given. The sizes in the header come from the sample count, so nothing is patched afterwards.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace eng {
namespace {

// Low byte first, as WAV requires, whatever the host's byte order; put32 keeps that order by
// sending its low half first.
void put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xffff));
    put16(f, static_cast<uint16_t>(v >> 16));
}

} // namespace

bool writeWav(const std::string& path, std::span<const float> interleaved, int channels, int sampleRate) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        log::warn("wav: cannot write '{}'", path);
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    f.write("RIFF", 4);
    // The size that follows RIFF leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, static_cast<uint16_t>(channels));
    put32(f, static_cast<uint32_t>(sampleRate));
    put32(f, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(f, static_cast<uint16_t>(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767, and -1 becomes
    // -32767.
    for (float s : interleaved)
        put16(f, static_cast<uint16_t>(
                     static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    if (!f) {
        log::warn("wav: writing '{}' failed", path);
        return false;
    }
    return true;
}

bool writeWav(const std::string& path, const AudioClip& clip) {
    return writeWav(path, clip.samples(), clip.channels(), clip.sampleRate());
}

} // namespace eng
