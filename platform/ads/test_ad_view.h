#pragma once
// What the local ad network draws: the full-screen test ad ("TestAd": a title, a countdown,
// "buttonAdBody" to tap the ad and "buttonCloseAd") over every game canvas, and the banner
// strip ("TestBanner", "buttonBanner"). The views only show; the network keeps the time.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"

namespace platform::ads {

class TestAdView : public eng::ComponentOf<TestAdView> {
  public:
    static constexpr int kSortOrder = 30000; // over every game canvas

    static TestAdView* Create(eng::Scene& scene, const std::string& title, std::function<void()> onClose,
                              std::function<void()> onClick);
    void SetSecondsLeft(double seconds);

  private:
    eng::Ref<eng::Text> countdown_;
    int shown_ = -1;
};

class TestBannerView : public eng::ComponentOf<TestBannerView> {
  public:
    static constexpr int kSortOrder = 29000; // over the game, under a full-screen ad

    // A strip of the screen's full width and width / ratio high, at the top or bottom.
    static TestBannerView* Create(eng::Scene& scene, float ratio, bool top, std::function<void()> onClick);
};

} // namespace platform::ads
