#pragma once
// Plays one promotion in a holder object: its downloaded video through a video player
// and an audio source added to the holder, drawn into a texture that the holder's raw
// image shows; or its picture. Close() (and the destructor) stops everything and removes
// the components it added.
#include <functional>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/media/video_player.h"
#include "engine/ui/image.h"
#include "framework/promo/promo_data.h"

namespace Orvane::Promo {

class VideoHandler {
  public:
    // endCallback (may be empty) hears the end of the clip, each loop when looping.
    // renderTexture null: one of the promotion's width x height pixels (the clip's own
    // size when those do not read as a size).
    VideoHandler(eng::SceneObject* videoHolder, std::shared_ptr<PromoData> data,
                 std::function<void()> endCallback, std::shared_ptr<eng::Image> renderTexture);
    ~VideoHandler();
    VideoHandler(const VideoHandler&) = delete;
    VideoHandler& operator=(const VideoHandler&) = delete;

    // Plays once the video is prepared (a routine on the promotion manager's object).
    void PlayVideo(bool loop);
    void ShowImage();
    bool HasVideo() const { return !mData->VideoFileDownloaded.empty(); }
    bool HasImage() const { return !mData->ImageFileDownloaded.empty(); }
    void SetVolume(float volume);
    void Close();

    const PromoData& Data() const { return *mData; }
    bool IsPlaying() const;
    int64_t FrameNumber() const;
    bool IsShowingImage() const { return mShowingImage; }
    // Something is on screen: a video picture or the promotion's picture.
    bool IsShowing() const;
    // The video does not decode (it was logged).
    bool VideoFailed() const;
    eng::VideoPlayer* Player() const { return mPlayer.get(); }

  private:
    eng::Ref<eng::SceneObject> mHolder;
    std::shared_ptr<PromoData> mData;
    std::shared_ptr<eng::Image> mTexture;
    eng::Ref<eng::UIImage> mImage;
    eng::Ref<eng::VideoPlayer> mPlayer;
    eng::Ref<eng::AudioSource> mAudio;
    bool mAddedPlayer = false, mAddedAudio = false, mAddedImage = false;
    bool mShowingImage = false;
    int mEndListener = 0;
    eng::RoutineHandle mPlayRoutine;
};

} // namespace Orvane::Promo
