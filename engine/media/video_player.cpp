/*
 * Drives one VideoStream from the component's updates and keeps an AudioSource in step with it.
 * play() prepares the stream if needed and sets a flag; onUpdate() waits for the first picture,
 * then passes the elapsed time to advance(), which puts the due picture into targetTexture. The
 * clip ends it reports restart or stop the sound and raise loopPointReached.
 */
#include "engine/media/video_player.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/media/video_stream.h"

namespace eng {

// Copies the settings only: the copy has no stream, is not playing and does not take over
// loopPointReached. It gets its own copy of the image, so that the two players do not draw into
// one.
VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : ComponentOf<VideoPlayer>(o), url(o.url), isLooping(o.isLooping), audioOutput(o.audioOutput),
      targetTexture(o.targetTexture ? std::make_shared<Image>(*o.targetTexture) : nullptr) {}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// The path, the image size and the wish for sound are read once, here; later changes do not reach
// a stream that already exists.
void VideoPlayer::prepare() {
    if (stream_) return;
    if (!targetTexture) targetTexture = std::make_shared<Image>();
    reportedFailure_ = false;
    stream_ = std::make_unique<VideoStream>(VideoStreamDef{
        .path = url,
        .outputWidth = targetTexture->width,
        .outputHeight = targetTexture->height,
        .decodeAudio = audioOutput.get() != nullptr,
    });
}

bool VideoPlayer::isPrepared() const {
    return stream_ && stream_->prepared();
}

bool VideoPlayer::failed() const {
    return stream_ && stream_->state() == VideoStream::State::Failed;
}

int64_t VideoPlayer::frame() const {
    return stream_ ? stream_->picturesShown() : 0;
}

double VideoPlayer::time() const {
    return stream_ ? stream_->time() : 0;
}

void VideoPlayer::play() {
    if (playing_) return;
    prepare();
    playing_ = true;
    started_ = false;
}

void VideoPlayer::stop() {
    playing_ = false;
    started_ = false;
    stopAudio();
    stream_.reset();
}

void VideoPlayer::onUpdate(float) {
    if (!playing_ || !stream_) return;
    if (stream_->state() == VideoStream::State::Failed) {
        if (!reportedFailure_) log::warn("video {} does not play: {}", url, stream_->error());
        reportedFailure_ = true;
        playing_ = false;
        return;
    }
    // Waits for the first picture, so the clock starts with the picture on screen.
    if (!started_ && !stream_->prepared()) return;
    // The first step is 0 s long, so the time spent waiting for the decoder is not played and the
    // clip starts at its first picture.
    const double dt = started_ ? engine().time().unscaledDeltaTime : 0.0;
    if (!started_) {
        started_ = true;
        restartAudio();
    }
    const VideoStream::Step step = stream_->advance(dt, isLooping, *targetTexture);
    // One long update can pass several ends of a short clip, and listeners hear of each one.
    for (int i = 0; i < step.clipEnds; ++i) {
        if (isLooping && !step.finished) restartAudio();
        loopPointReached.invoke();
        if (!stream_) return; // a listener stopped the player
    }
    if (step.finished) {
        playing_ = false;
        stopAudio();
    }
}

void VideoPlayer::restartAudio() {
    AudioSource* source = audioOutput.get();
    if (!source || !stream_) return;
    source->clip = stream_->audio();
    source->loop = false; // the picture's loop restarts it, so sound and picture stay together
    source->stop();
    if (source->clip) source->play();
}

void VideoPlayer::stopAudio() {
    if (AudioSource* source = audioOutput.get()) source->stop();
}

} // namespace eng
