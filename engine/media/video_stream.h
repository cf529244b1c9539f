#pragma once
// A movie decoded on a thread of its own and shown on the main thread at the clip's own
// frame rate. The thread opens the file, decodes its sound track whole, then decodes
// pictures a few frames ahead into a fixed set of buffers; advance() (main thread) moves
// the playback clock and swaps the picture due into the target image, which costs a
// pointer swap and no copy: the renderer then uploads the image once for its new version.
//
// At the end of the clip the thread goes back to the start and goes on decoding, so a
// looping clip never waits at its loop point; a clip that does not loop stops there and
// keeps its last picture. A file that does not decode turns the stream Failed (error()
// says why) and shows nothing.
//
// Destroying the stream stops and joins the thread promptly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/image.h"
#include "engine/media/video_file.h"

namespace eng {

struct VideoStreamDef {
    std::string path;       // a local file
    int outputWidth = 0;    // pixels of the pictures; 0 (either): the clip's own size
    int outputHeight = 0;   // pixels
    int bufferedFrames = 3; // pictures decoded ahead (2..16)
    bool decodeAudio = true;
};

class VideoStream {
  public:
    enum class State { Opening, Ready, Failed };

    struct Step {
        bool newPicture = false; // the target shows another picture
        int clipEnds = 0;        // times the clock passed the clip's end (looping: once per loop)
        bool finished = false;   // a clip that does not loop has played out
    };

    explicit VideoStream(VideoStreamDef def);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    State state() const;
    // Set once the state is Ready.
    const VideoInfo& info() const { return info_; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // The sound track once Ready; null when the file has none (or it does not decode).
    ClipRef audio() const;
    std::string error() const;
    // Ready and the first picture decoded (or the clip turned out to have none left).
    bool prepared() const;

    // --- main thread
    // Moves the clock by seconds and puts the picture due by then into target (resized
    // to the output size the first time). Looping: the clock wraps at the clip's end.
    Step advance(double seconds, bool loop, Image& target);
    double time() const { return clock_; } // s, position in the clip
    int64_t picturesShown() const { return shown_; }
    bool finished() const { return finished_; }

    // Blocks until the thread has decoded as far ahead as it will, reached the end of
    // the clip, or failed; false when timeout passed first. For tests and benchmarks
    // that must not depend on the machine's speed; the game never waits.
    bool waitUntilBuffered(std::chrono::milliseconds timeout);

  private:
    struct Item {
        int buffer = -1;    // index into buffers_; -1 marks the clip's end
        double seconds = 0; // picture start, or the clip's length at the end mark
    };

    void run();
    bool bufferedLocked() const;

    VideoStreamDef def_;
    VideoInfo info_;
    int outW_ = 0, outH_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Opening;
    std::string error_;
    ClipRef audio_;
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<int> free_;
    std::deque<Item> ready_;
    bool ended_ = false; // the thread stopped for good (end without a way back, or an error)
    std::atomic<bool> stop_{false};

    // main thread only
    double clock_ = 0;
    int64_t shown_ = 0;
    bool finished_ = false;

    std::thread thread_;
};

} // namespace eng
