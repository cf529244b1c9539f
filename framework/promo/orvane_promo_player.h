#pragma once
// A UI element that plays a promotion of its location in the raw image on its object and
// sends the player to the promoted game's store page, or a link, when tapped.
//
// Switches: sound (volume 1, else silent), loop (the video repeats; otherwise the
// promotion's picture replaces it when it ends), autoPlay (plays while enabled, stops
// when disabled), freeWhenClose (stopping forgets the promotion, so a tap after a stop
// does nothing). A positive cacheRenderTextureSize keeps one texture of that size for
// every play; otherwise each video draws into one of its own size.
#include <memory>
#include <string>

#include "engine/core/image.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "framework/promo/video_handler.h"

namespace Orvane::Promo {

class OrvanePromoPlayer : public eng::ComponentOf<OrvanePromoPlayer> {
  public:
    std::string location;
    bool sound = false;
    bool loop = false;
    bool autoPlay = false;
    bool freeWhenClose = true;
    eng::Vec2 cacheRenderTextureSize{0, 0}; // pixels
    std::unique_ptr<VideoHandler> mVideoHandler;
    eng::Ref<eng::UIImage> mRawImage;
    eng::Ref<eng::Button> mLinkButton;
    std::shared_ptr<eng::Image> mRenderTextureCache;

    OrvanePromoPlayer() = default;
    // A clone copies the authored switches only.
    OrvanePromoPlayer(const OrvanePromoPlayer& o);

    void Play();
    void Stop();
    void OnPlayFinished();
    void OnClicked();

    // "game:<store id>": the attribution SDK records an impression of that app.
    static void HandlePromoShown(const std::string& promoUrl);
    // "game:<store id>": the attribution SDK attributes the tap and opens the store page;
    // "link:<url>": the URL opener opens the address.
    static void HandlePromoClicked(const std::string& promoUrl);

    bool IsPlaying() const { return mVideoHandler && mVideoHandler->IsPlaying(); }
    bool IsShowing() const {
        return mVideoHandler && mRawImage && mRawImage->enabled() && mVideoHandler->IsShowing();
    }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void ShowRawImage(bool show);
    int mClickListener = 0;
};

} // namespace Orvane::Promo
