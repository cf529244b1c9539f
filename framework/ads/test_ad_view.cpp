#include "framework/ads/test_ad_view.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/ads/ads_manager.h"

namespace Orvane::Ads {
namespace {

constexpr int kSortOrder = 30000; // over every game canvas
const eng::Color kBackdrop{0.05f, 0.05f, 0.08f, 1};
const eng::Color kCloseColor{0.8f, 0.2f, 0.2f, 1};

eng::SceneObject* element(eng::Scene& scene, eng::SceneObject* parent, const char* name, eng::Vec2 anchor,
                          eng::Vec2 size) {
    eng::SceneObject* o = scene.create(name, parent);
    o->add<eng::RectTransform>()->place(anchor, {0, 0}, size);
    return o;
}

} // namespace

TestAdView* TestAdView::Create(eng::Scene& scene, AdsManager& owner, float seconds) {
    eng::SceneObject* root = scene.create("TestAd");
    root->add<eng::RectTransform>()->stretch();
    eng::Canvas* canvas = root->add<eng::Canvas>();
    canvas->sortOrder = kSortOrder;
    root->add<eng::UIImage>()->color = kBackdrop; // takes every press under the ad
    eng::SceneObject* label = element(scene, root, "Title", {0.5f, 0.6f}, {900, 160});
    label->add<eng::Text>("Test Ad", 90);
    eng::SceneObject* countdown = element(scene, root, "Countdown", {0.5f, 0.45f}, {600, 140});
    countdown->add<eng::Text>("", 80);
    eng::SceneObject* close = element(scene, root, "buttonCloseAd", {0.9f, 0.94f}, {140, 140});
    close->add<eng::UIImage>()->color = kCloseColor;
    close->add<eng::Text>("X", 70);
    TestAdView* view = root->add<TestAdView>();
    view->owner_ = &owner;
    view->secondsLeft = seconds;
    close->add<eng::Button>()->onClick.add([view] { view->close(false); });
    countdown->get<eng::Text>()->text = fmt::format("{}", static_cast<int>(std::ceil(seconds)));
    return view;
}

void TestAdView::onUpdate(float) {
    if (done_) return;
    secondsLeft -= engine().time().unscaledDeltaTime;
    if (eng::SceneObject* c = object()->findChild("Countdown"))
        c->get<eng::Text>()->text = fmt::format("{}", static_cast<int>(std::ceil(std::max(0.0f, secondsLeft))));
    if (secondsLeft <= 0) close(true);
}

void TestAdView::close(bool watched) {
    if (done_) return;
    done_ = true;
    if (AdsManager* m = owner_.get()) m->finishRewardAd(watched);
    else eng::destroy(object());
}

} // namespace Orvane::Ads
