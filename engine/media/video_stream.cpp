/*
 * Runs a VideoFile on a thread of its own and hands its pictures to the caller of advance(). A
 * fixed set of buffers circulates: run() takes an index from free_, decodes into that buffer and
 * queues it in ready_; advance() swaps due pictures into the target and gives the index back.
 * mutex_ guards the lists and the state, and changed_ wakes the decoder when a buffer comes free
 * and waiters when there is news. After the last picture run() queues an end marker and rewinds at
 * once, so the next loop is decoded ahead.
 */
#include "engine/media/video_stream.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/media/audio_track.h"

namespace eng {

// The count is held to 2..16, so 1 becomes 2 and 100 becomes 16. The thread starts last because
// run() uses the other members straight away.
VideoStream::VideoStream(VideoStreamDef def) : def_(std::move(def)) {
    def_.bufferedFrames = std::clamp(def_.bufferedFrames, 2, 16);
    thread_ = std::thread([this] { run(); });
}

VideoStream::~VideoStream() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock; otherwise the thread could find stop_ false, miss the notify and
        // then sleep for good. The join still waits for a decode step already under way.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

VideoStream::State VideoStream::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

ClipRef VideoStream::audio() const {
    std::lock_guard lock(mutex_);
    return audio_;
}

std::string VideoStream::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool VideoStream::prepared() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Ready && (!ready_.empty() || ended_ || finished_);
}

void VideoStream::run() {
    VideoFile file;
    auto failed = [this](std::string why) {
        std::lock_guard lock(mutex_);
        state_ = State::Failed;
        error_ = std::move(why);
        ended_ = true;
        changed_.notify_all();
    };
    if (!file.open({.path = def_.path, .outputWidth = def_.outputWidth, .outputHeight = def_.outputHeight}))
        return failed(file.error());
    ClipRef audio;
    if (def_.decodeAudio) {
        std::string why;
        // Done before the state turns Ready, so the sound is there when playback starts. Setting
        // stop_ cancels it; a cancel or a movie without a sound track leaves why empty and is not
        // logged.
        audio = decodeMovieAudio(def_.path, &why, &stop_);
        if (!audio && !why.empty()) log::warn("video {}: plays without sound ({})", def_.path, why);
    }
    {
        // Sizes, sound and buffers are filled in under the same lock as the state, so whoever sees
        // Ready sees them complete.
        std::lock_guard lock(mutex_);
        info_ = file.info();
        outW_ = file.outputWidth();
        outH_ = file.outputHeight();
        audio_ = std::move(audio);
        const size_t bytes = static_cast<size_t>(outW_) * static_cast<size_t>(outH_) * 4;
        buffers_.assign(static_cast<size_t>(def_.bufferedFrames), std::vector<uint8_t>(bytes));
        for (int i = def_.bufferedFrames; i-- > 0;)
            free_.push_back(i);
        state_ = State::Ready;
    }
    changed_.notify_all();

    int64_t everDecoded = 0;
    int framesThisLoop = 0;
    double last = 0;
    for (;;) {
        int buffer = -1;
        uint8_t* pixels = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
            if (stop_) return;
            buffer = free_.back();
            free_.pop_back();
            pixels = buffers_[static_cast<size_t>(buffer)].data();
        }
        double at = 0;
        // Runs without the lock, so advance() does not have to wait for a decode. The buffer is in
        // neither list meanwhile, which leaves it to this thread alone.
        const VideoFile::Read read = file.next(pixels, &at);
        std::unique_lock lock(mutex_);
        if (read == VideoFile::Read::Frame) {
            ready_.push_back({buffer, at});
            last = at;
            ++framesThisLoop;
            ++everDecoded;
            lock.unlock();
            changed_.notify_all();
            continue;
        }
        free_.push_back(buffer);
        if (everDecoded == 0) {
            lock.unlock();
            return failed(read == VideoFile::Read::Error ? file.error() : "the video track has no pictures");
        }
        if (read == VideoFile::Read::Error) log::warn("video {}: stops early ({})", def_.path, file.error());
        // A negative buffer marks the end of the clip, one frame after the last picture: at 25 fps
        // a last picture at 9.96 s puts the end at 10.0 s.
        if (framesThisLoop > 0) ready_.push_back({-1, last + 1.0 / info_.frameRate});
        framesThisLoop = 0;
        lock.unlock();
        // Back to the start for the next loop; a file that cannot go back ends here.
        const bool again = read == VideoFile::Read::End && file.rewind();
        lock.lock();
        if (!again) {
            ended_ = true;
            if (read == VideoFile::Read::End)
                log::warn("video {}: cannot loop ({})", def_.path, file.error());
        }
        lock.unlock();
        changed_.notify_all();
        if (!again) return;
    }
}

VideoStream::Step VideoStream::advance(double seconds, bool loop, Image& target) {
    Step step;
    if (finished_) return step;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Ready) return step;
        const size_t bytes = static_cast<size_t>(outW_) * static_cast<size_t>(outH_) * 4;
        if (target.width != outW_ || target.height != outH_ || target.rgba.size() != bytes) {
            target.width = outW_;
            target.height = outH_;
            target.rgba.resize(bytes);
            for (size_t i = 0; i < bytes; i += 4) { // opaque black until the first picture
                target.rgba[i] = target.rgba[i + 1] = target.rgba[i + 2] = 0;
                target.rgba[i + 3] = 255;
            }
            ++target.version;
        }
        clock_ += std::max(0.0, seconds);
        while (!ready_.empty()) {
            const Item item = ready_.front();
            if (item.buffer < 0) {
                if (clock_ < item.seconds) break;
                ready_.pop_front();
                ++step.clipEnds;
                if (!loop) {
                    finished_ = true;
                    break;
                }
                // Keeps the overshoot: a clock of 10.02 s at an end of 10.0 s goes on from 0.02 s,
                // so loops do not drift.
                clock_ -= item.seconds;
                continue;
            }
            if (item.seconds > clock_) break;
            ready_.pop_front();
            // Trades buffers instead of copying. The target was given the same size above, so the
            // one that goes back can hold a whole picture. When several pictures are due the last
            // one stays, though shown_ counts each of them.
            std::swap(target.rgba, buffers_[static_cast<size_t>(item.buffer)]);
            free_.push_back(item.buffer);
            step.newPicture = true;
            ++shown_;
        }
        // The thread stopped without a way back to the start: nothing more will come.
        if (!finished_ && ended_ && ready_.empty()) finished_ = true;
        if (finished_) stop_ = true;
    }
    if (step.newPicture) ++target.version;
    step.finished = finished_;
    if (step.newPicture || finished_) changed_.notify_all(); // buffers to fill, or a thread to end
    return step;
}

// Call with mutex_ held. Failure and the end count as buffered too, or a waiter would sit out its
// timeout for pictures that will not come.
bool VideoStream::bufferedLocked() const {
    return state_ == State::Failed || ended_ || (state_ == State::Ready && free_.empty());
}

bool VideoStream::waitUntilBuffered(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return bufferedLocked(); });
}

} // namespace eng
