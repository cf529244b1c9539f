#pragma once
// The local full-screen test ad: a canvas over everything with a countdown and a close
// button. It counts real seconds (a paused game does not stop an ad).
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace Orvane::Ads {

class AdsManager;

class TestAdView : public eng::ComponentOf<TestAdView> {
public:
    // Builds the view as a root object "TestAd" of the scene.
    static TestAdView* Create(eng::Scene& scene, AdsManager& owner, float seconds);

    float secondsLeft = 0;

protected:
    void onUpdate(float dt) override;

private:
    void close(bool watched);
    eng::Ref<AdsManager> owner_;
    bool done_ = false;
};

} // namespace Orvane::Ads
