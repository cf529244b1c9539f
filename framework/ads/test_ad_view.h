#pragma once
// The local full-screen test ad: a canvas over everything with a countdown ring and a
// close button. It counts real seconds (a paused game does not stop an ad).
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Orvane::Ads {

class AdsManager;

class TestAdView : public eng::ComponentOf<TestAdView> {
public:
    // Builds the view as a root object "TestAd" of the scene.
    static TestAdView* Create(eng::Scene& scene, AdsManager& owner, float seconds);

    float secondsLeft = 0;
    float totalSeconds = 0; // the ad's length, for the ring

protected:
    void onUpdate(float dt) override;

private:
    void close(bool watched);
    void show();
    eng::Ref<AdsManager> owner_;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::UIImage> ringFill_;
    bool done_ = false;
};

} // namespace Orvane::Ads
