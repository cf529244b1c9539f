#pragma once
// VideoPlayer: plays a local movie file into an image that UI images show, with its sound
// through an AudioSource of the mixer. The picture follows the clip's own frame rate on
// real (unscaled) time; decoding runs on the stream's thread, so a frame here only swaps
// a picture in. loopPointReached is raised each time the clip reaches its end (with
// isLooping on, once per loop). A file that does not decode shows nothing and is logged.
//
// prepare() starts decoding; play() starts playback once prepared (preparing first when
// needed); stop() ends it and frees the stream, so the next play() starts over.
// Disabling or destroying the player stops it.
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace eng {

class VideoStream;

class VideoPlayer : public ComponentOf<VideoPlayer> {
  public:
    std::string url; // a local file path
    bool isLooping = false;
    Ref<AudioSource> audioOutput; // where the sound track plays; null: silent
    // What the pictures are drawn into. Given with a size: pictures are scaled to it;
    // otherwise the player makes one of the clip's own size.
    std::shared_ptr<Image> targetTexture;
    Signal<> loopPointReached;

    VideoPlayer();
    VideoPlayer(const VideoPlayer& o);
    ~VideoPlayer() override;

    void prepare();
    bool isPrepared() const;
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // The file did not decode (the reason was logged).
    bool failed() const;
    int64_t frame() const; // pictures shown since play
    double time() const;   // s, position in the clip

    // The stream behind the player (tests and tools that must wait for its thread).
    VideoStream* stream() const { return stream_.get(); }

  protected:
    void onUpdate(float dt) override;
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

  private:
    void restartAudio();
    void stopAudio();

    std::unique_ptr<VideoStream> stream_;
    bool playing_ = false;
    bool started_ = false; // the first picture of this play was asked for
    bool reportedFailure_ = false;
};

} // namespace eng
