/*
 * Connects a promotion to the image and button on one object. Play asks the manager for a
 * VideoHandler, starts its video or shows its picture, and reports the impression; OnClicked later
 * reads the tap's destination from that same handler. The handler in mVideoHandler is thus both
 * the playback and the memory of what was shown, and Stop either keeps or drops it. Button and end
 * callbacks hold a Ref to the player, so they do nothing once it is gone.
 */
#include "framework/promo/orvane_promo_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "framework/core/call_record.h"
#include "framework/promo/orvane_promo_manager.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/url/url_opener.h"

namespace Orvane::Promo {

namespace {

// An address with neither prefix is ignored by both handlers below.
constexpr std::string_view kGamePrefix = "game:";
constexpr std::string_view kLinkPrefix = "link:";

} // namespace

// The handler, the listener id, the texture and the Refs stay with the original, as they belong to
// its object; onCreate looks up the image and button anew.
OrvanePromoPlayer::OrvanePromoPlayer(const OrvanePromoPlayer& o)
    : eng::ComponentOf<OrvanePromoPlayer>(o), location(o.location), sound(o.sound), loop(o.loop),
      autoPlay(o.autoPlay), freeWhenClose(o.freeWhenClose), cacheRenderTextureSize(o.cacheRenderTextureSize) {
}

void OrvanePromoPlayer::onCreate() {
    mRawImage = object()->get<eng::UIImage>();
    mLinkButton = object()->get<eng::Button>();
    if (eng::Button* button = mLinkButton.get()) {
        eng::Ref<OrvanePromoPlayer> self(this);
        mClickListener = button->onClick.add([self] {
            if (OrvanePromoPlayer* p = self.get()) p->OnClicked();
        });
    }
}

void OrvanePromoPlayer::onEnable() {
    if (autoPlay) Play();
}

void OrvanePromoPlayer::onDisable() {
    if (autoPlay) Stop();
}

void OrvanePromoPlayer::onDestroy() {
    if (eng::Button* button = mLinkButton.get()) button->onClick.remove(mClickListener);
    // Destroying the handler closes it, which stops playback and removes the components it added.
    mVideoHandler.reset();
}

void OrvanePromoPlayer::ShowRawImage(bool show) {
    if (eng::UIImage* image = mRawImage.get()) image->setEnabled(show);
}

void OrvanePromoPlayer::Play() {
    // Hidden first, so the image stays hidden when no promotion is ready.
    ShowRawImage(false);
    // Built once and kept: changing cacheRenderTextureSize after the first play has no effect on
    // it.
    if (!mRenderTextureCache && cacheRenderTextureSize.x > 0 && cacheRenderTextureSize.y > 0)
        mRenderTextureCache =
            std::make_shared<eng::Image>(static_cast<int>(std::lround(cacheRenderTextureSize.x)),
                                         static_cast<int>(std::lround(cacheRenderTextureSize.y)));
    OrvanePromoManager* manager = OrvanePromoManager::Find();
    if (!manager) return;
    std::function<void()> onEnd;
    // A looping video gets no end callback, since OnPlayFinished would put the picture in place of
    // the repeating video.
    if (!loop) {
        eng::Ref<OrvanePromoPlayer> self(this);
        onEnd = [self] {
            if (OrvanePromoPlayer* p = self.get()) p->OnPlayFinished();
        };
    }
    // The old handler must go before the new one is built. Plain assignment would destroy it
    // afterwards, and its Close would stop the player and clear the sprite the new handler had
    // just set up on the same object.
    mVideoHandler.reset(); // one promotion at a time on this object
    mVideoHandler = manager->PlayVideo(object(), location, std::move(onEnd), mRenderTextureCache);
    if (!mVideoHandler) return;
    mVideoHandler->SetVolume(sound ? 1.0f : 0.0f);
    if (mVideoHandler->HasVideo()) {
        ShowRawImage(true);
        mVideoHandler->PlayVideo(loop);
    } else if (mVideoHandler->HasImage()) {
        ShowRawImage(true);
        mVideoHandler->ShowImage();
    }
    // Reached only with a handler, so no impression is reported when nothing was ready.
    HandlePromoShown(mVideoHandler->Data().promoUrl);
}

void OrvanePromoPlayer::OnPlayFinished() {
    if (mVideoHandler && mVideoHandler->HasImage()) mVideoHandler->ShowImage();
}

void OrvanePromoPlayer::Stop() {
    ShowRawImage(false);
    if (!mVideoHandler) return;
    mVideoHandler->Close();
    // A handler that is closed but kept still has its promotion data, so a tap after the stop goes
    // on working.
    if (freeWhenClose) mVideoHandler.reset();
}

void OrvanePromoPlayer::OnClicked() {
    if (mVideoHandler) HandlePromoClicked(mVideoHandler->Data().promoUrl);
}

void OrvanePromoPlayer::HandlePromoShown(const std::string& promoUrl) {
    if (!promoUrl.starts_with(kGamePrefix)) return;
    const std::string app = promoUrl.substr(kGamePrefix.size());
    if (platform::AttributionSdk* sdk = platform::attributionSdk())
        sdk->recordCrossPromoteImpression(app, {});
    // Recorded whether or not an SDK is present; "game:123" gives the app "123".
    CallRecord::global().add("attribution", "CrossPromoteImpression", {{"app", app}});
}

void OrvanePromoPlayer::HandlePromoClicked(const std::string& promoUrl) {
    if (promoUrl.starts_with(kGamePrefix)) {
        const std::string app = promoUrl.substr(kGamePrefix.size());
        CallRecord::global().add("attribution", "CrossPromoteClick", {{"app", app}});
        if (platform::AttributionSdk* sdk = platform::attributionSdk())
            sdk->attributeAndOpenStore(app, {});
        else
            eng::log::warn("Cross-promotion: no attribution SDK to open the store page of {}", app);
    } else if (promoUrl.starts_with(kLinkPrefix)) {
        if (const platform::UrlOpenResult r = platform::UrlOpener::Open(promoUrl.substr(kLinkPrefix.size()));
            !r.ok)
            eng::log::warn("Cross-promotion: the link did not open ({})", r.error);
    }
}

} // namespace Orvane::Promo
