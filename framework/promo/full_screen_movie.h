#pragma once
// A promotion's video over the whole screen on black, above everything else on the UI
// canvas (the loading cover included). A touch anywhere ends it early; it is done when
// the clip ends, when there is no video to play, or when the video does not decode.
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/events.h"
#include "framework/promo/video_handler.h"

namespace Orvane::Promo {

class FullScreenMovie : public eng::ComponentOf<FullScreenMovie>, public eng::PointerDownHandler {
  public:
    static constexpr const char* kObjectName = "PromoFullScreenMovie";

    // Null (logged) when there is no UI canvas to show it on.
    static eng::Ref<FullScreenMovie> Show(std::shared_ptr<PromoData> data);

    FullScreenMovie() = default;
    FullScreenMovie(const FullScreenMovie& o) : eng::ComponentOf<FullScreenMovie>(o) {}

    bool Done() const;
    bool Cancelled() const { return mCancelled; }
    const VideoHandler* Handler() const { return mHandler.get(); }

    void onPointerDown(const eng::PointerEvent&) override { mCancelled = true; }

  protected:
    void onLateUpdate(float) override { object()->setAsLastSibling(); }
    void onDestroy() override { mHandler.reset(); }

  private:
    std::unique_ptr<VideoHandler> mHandler;
    bool mEnded = false;
    bool mCancelled = false;
};

} // namespace Orvane::Promo
