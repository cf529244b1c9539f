#pragma once
// One movie file decoded frame by frame on the caller's thread: RGBA pictures scaled to
// an output size, each with its start time in the clip. VideoStream runs one of these on
// a thread of its own; use it directly only off the main thread (tools, benchmarks).
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

inline constexpr int kMaxVideoSide = 4096; // pixels, of the file and of the output

struct VideoInfo {
    int width = 0;        // pixels, as coded
    int height = 0;       // pixels
    double frameRate = 0; // frames per second, the clip's own (30 when the file does not say)
    double duration = 0;  // seconds, as the container says (0 when it does not)
};

struct VideoFileDef {
    std::string path;     // a local file
    int outputWidth = 0;  // pixels of the decoded pictures; 0 (either): the clip's own size
    int outputHeight = 0; // pixels
};

class VideoFile {
  public:
    enum class Read { Frame, End, Error };

    VideoFile();
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // False (error() says why) when the file does not open as a movie with a video track.
    bool open(const VideoFileDef& def);
    const VideoInfo& info() const;
    int outputWidth() const;
    int outputHeight() const;

    // The next picture into rgba (outputWidth * outputHeight * 4 bytes, rows top to
    // bottom), its start in seconds from the clip's first frame in *seconds (never less
    // than the previous frame's). Error: error() says why; the file is done.
    Read next(uint8_t* rgba, double* seconds);
    // Back to the first frame; false (error()) when the file cannot seek.
    bool rewind();
    const std::string& error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
