/*
 * Plays one promotion's video, or shows its picture, through components on a holder object. The
 * constructor finds or adds the components, points the player and the image at one shared texture
 * and begins preparing; PlayVideo then starts a routine that waits for the player to be ready.
 * ShowImage replaces the video's texture with the picture. Close undoes the set-up and also runs
 * from the destructor.
 */
#include "framework/promo/video_handler.h"

#include "engine/audio/audio_system.h"
#include "engine/core/routine.h"
#include "framework/promo/orvane_promo_manager.h"

namespace Orvane::Promo {

namespace {

// Frame by frame rather than with a predicate: this compiler destroys a closure that owns
// a Ref twice when it is a temporary of a co_await.
eng::Routine CRPlayWhenPrepared(eng::Ref<eng::VideoPlayer> player, bool loop) {
    for (;;) {
        // Looked up again each frame, since the player may be destroyed while the routine is
        // suspended.
        eng::VideoPlayer* p = player.get();
        if (!p) co_return;
        // A failed player ends the wait too; it would never become prepared and the routine would
        // run on.
        if (p->isPrepared() || p->failed()) break;
        co_await eng::wait::nextFrame();
    }
    if (eng::VideoPlayer* p = player.get()) {
        p->isLooping = loop;
        p->play();
    }
}

// Sets added only when the component was missing, so Close destroys what this handler created and
// leaves the holder's own components in place.
template <typename T> T* ensure(eng::SceneObject& holder, bool& added) {
    if (T* t = holder.get<T>()) return t;
    added = true;
    return holder.add<T>();
}

} // namespace

VideoHandler::VideoHandler(eng::SceneObject* videoHolder, std::shared_ptr<PromoData> data,
                           std::function<void()> endCallback, std::shared_ptr<eng::Image> renderTexture)
    : mHolder(videoHolder), mData(std::move(data)) {
    // Without a holder the Refs stay empty and the other methods do nothing. A promotion without a
    // video gets just the image component.
    if (!videoHolder) return;
    mImage = ensure<eng::UIImage>(*videoHolder, mAddedImage);
    if (!HasVideo()) return;
    eng::VideoPlayer* player = ensure<eng::VideoPlayer>(*videoHolder, mAddedPlayer);
    eng::AudioSource* audio = ensure<eng::AudioSource>(*videoHolder, mAddedAudio);
    if (OrvanePromoManager* manager = OrvanePromoManager::Find()) {
        eng::AudioSystem* system = eng::AudioSystem::find(manager->engine());
        if (system && !manager->audioGroup.empty())
            audio->outputGroup = system->mixer().findGroup(manager->audioGroup);
    }
    audio->ignoreListenerPause = true; // it plays on menus, on real time
    player->url = mData->VideoFileDownloaded;
    player->audioOutput = audio;
    if (endCallback) mEndListener = player->loopPointReached.add(std::move(endCallback));
    mTexture = renderTexture ? std::move(renderTexture)
                             : std::make_shared<eng::Image>(mData->PixelWidth(), mData->PixelHeight());
    player->targetTexture = mTexture;
    // Comes after the source, sound output and target are set; CRPlayWhenPrepared waits for the
    // outcome.
    player->prepare();
    mPlayer = player;
    mAudio = audio;
    if (eng::UIImage* image = mImage.get()) {
        image->color = {1, 1, 1, 1};
        image->sprite = {};
        image->sprite.image = mTexture;
    }
}

VideoHandler::~VideoHandler() {
    Close();
}

void VideoHandler::PlayVideo(bool loop) {
    OrvanePromoManager* manager = OrvanePromoManager::Find();
    if (!manager || !mPlayer) return;
    mShowingImage = false;
    // The routine runs on the manager, as the handler is no component. It holds a Ref to the
    // player and nothing of the handler.
    mPlayRoutine = manager->startRoutine(CRPlayWhenPrepared(mPlayer, loop));
}

void VideoHandler::ShowImage() {
    eng::UIImage* image = mImage.get();
    if (!image) return;
    image->sprite = {};
    image->sprite.image = mData->GetImageTexture();
    // Stays false when the picture did not decode, so IsShowing does not count an empty sprite.
    mShowingImage = image->sprite.image != nullptr;
}

void VideoHandler::SetVolume(float volume) {
    if (eng::AudioSource* audio = mAudio.get()) audio->volume = volume;
}

// May run twice, by hand and from the destructor: the Refs are cleared at the end, so the second
// run finds nothing to do. The routine is stopped first, so it cannot start the player again.
// mData is kept for callers that still need the promotion.
void VideoHandler::Close() {
    if (OrvanePromoManager* manager = OrvanePromoManager::Find(); manager && mPlayRoutine)
        manager->stopRoutine(mPlayRoutine);
    mPlayRoutine = {};
    if (eng::VideoPlayer* player = mPlayer.get()) {
        player->loopPointReached.remove(mEndListener);
        player->stop();
        if (mAddedPlayer) eng::destroy(player);
    }
    if (eng::AudioSource* audio = mAudio.get()) {
        audio->stop();
        if (mAddedAudio) eng::destroy(audio);
    }
    if (eng::UIImage* image = mImage.get()) {
        // The sprite is cleared only if it shows this handler's texture or picture; an image
        // someone else has set stays.
        const bool ours = image->sprite.image && (image->sprite.image == mTexture || mShowingImage);
        if (ours) image->sprite = {};
        if (mAddedImage) eng::destroy(image);
    }
    mPlayer = nullptr;
    mAudio = nullptr;
    mImage = nullptr;
    mShowingImage = false;
}

bool VideoHandler::IsPlaying() const {
    const eng::VideoPlayer* p = mPlayer.get();
    return p && p->isPlaying();
}

int64_t VideoHandler::FrameNumber() const {
    const eng::VideoPlayer* p = mPlayer.get();
    return p ? p->frame() : 0;
}

bool VideoHandler::IsShowing() const {
    // A video counts as showing only once it is past frame 0.
    return mShowingImage || FrameNumber() > 0;
}

bool VideoHandler::VideoFailed() const {
    const eng::VideoPlayer* p = mPlayer.get();
    return p && p->failed();
}

} // namespace Orvane::Promo
