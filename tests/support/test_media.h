#pragma once
// Small media files made by the tests themselves (no binary fixtures): PNG pictures of one
// colour, and movie files with one solid colour
// per frame, or a picture drawn pixel by pixel, optionally with a sine tone as the sound
// track, encoded with libavcodec (H.264 when this FFmpeg can encode it, MPEG-4
// otherwise) into an MP4 file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng::test {

using Rgb = std::array<uint8_t, 3>;

struct TestClipDef {
    std::string path;
    int width = 64;  // pixels, even
    int height = 48; // pixels, even
    int fps = 10;
    std::vector<Rgb> colours; // one frame each, in order
    bool withTone = false;    // a 440 Hz stereo tone as long as the pictures
    // Set: draws every pixel of frame f instead (the colours still give the frame count).
    std::function<Rgb(int x, int y, int f)> pixel;
    bool bFrames = false; // pictures coded out of display order, as in real movies
};

// Empty on success, else what went wrong.
std::string writeTestClip(const TestClipDef& def);

// The bytes of a PNG picture of width x height pixels, all of one colour.
std::string testPng(int width, int height, Rgb colour);

} // namespace eng::test
