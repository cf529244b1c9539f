/*
 * Builds the two test-ad views from code, each under a canvas root of its own. Create assembles
 * the objects, moves the caller's callbacks into the buttons, and adds the view component to the
 * root last. Neither view closes itself: a tap only runs the callback, and the caller decides what
 * follows.
 */
#include "platform/ads/test_ad_view.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace platform::ads {
namespace {

const eng::Color kBackdrop{0.05f, 0.05f, 0.08f, 1};
const eng::Color kBody{0.16f, 0.18f, 0.3f, 1};
const eng::Color kCloseColor{0.8f, 0.2f, 0.2f, 1};
const eng::Color kBannerColor{0.12f, 0.12f, 0.14f, 1};

eng::SceneObject* element(eng::Scene& scene, eng::SceneObject* parent, const char* name, eng::Vec2 anchor,
                          eng::Vec2 size) {
    eng::SceneObject* o = scene.create(name, parent);
    o->add<eng::RectTransform>()->place(anchor, {0, 0}, size);
    return o;
}

eng::SceneObject* canvasRoot(eng::Scene& scene, const char* name, int sortOrder) {
    eng::SceneObject* root = scene.create(name);
    root->add<eng::RectTransform>()->stretch();
    root->add<eng::Canvas>()->sortOrder = sortOrder;
    return root;
}

} // namespace

TestAdView* TestAdView::Create(eng::Scene& scene, const std::string& title, std::function<void()> onClose,
                               std::function<void()> onClick) {
    eng::SceneObject* root = canvasRoot(scene, "TestAd", kSortOrder);
    root->add<eng::UIImage>()->color = kBackdrop; // takes every press under the ad
    eng::SceneObject* body = element(scene, root, "buttonAdBody", {0.5f, 0.5f}, {900, 900});
    body->add<eng::UIImage>()->color = kBody;
    body->add<eng::Button>()->onClick.add(std::move(onClick));
    element(scene, body, "Title", {0.5f, 0.75f}, {860, 160})->add<eng::Text>(title, 80);
    eng::Text* countdown =
        element(scene, body, "Countdown", {0.5f, 0.4f}, {600, 140})->add<eng::Text>("", 80);
    // A child of the root, not of the body, so its anchor is a fraction of the whole canvas and
    // lands near the top right corner.
    eng::SceneObject* close = element(scene, root, "buttonCloseAd", {0.9f, 0.94f}, {140, 140});
    close->add<eng::UIImage>()->color = kCloseColor;
    close->add<eng::Text>("X", 70);
    close->add<eng::Button>()->onClick.add(std::move(onClose));
    TestAdView* view = root->add<TestAdView>();
    view->countdown_ = countdown;
    return view;
}

void TestAdView::SetSecondsLeft(double seconds) {
    // Rounding up keeps "1" on screen until the time is really gone: 4.2 shows 5, 0.2 shows 1, and
    // only zero or less gives the reward text. The clamp also means the result can't equal
    // shown_'s initial -1, so the first call writes the label.
    const int whole = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    if (whole == shown_ || !countdown_) return;
    shown_ = whole;
    countdown_->text = whole > 0 ? fmt::format("{}", whole) : std::string("Reward ready");
}

// The ratio is width over height and must be above zero; a reference width of 1080 with a ratio of
// 8 gives a strip 135 high.
TestBannerView* TestBannerView::Create(eng::Scene& scene, float ratio, bool top,
                                       std::function<void()> onClick) {
    eng::SceneObject* root = canvasRoot(scene, "TestBanner", kSortOrder);
    eng::Canvas* canvas = root->get<eng::Canvas>();
    // The canvas is as wide as its reference width whatever the screen: a strip of that
    // width over the ratio is one banner high.
    const float height = canvas->referenceResolution.x / ratio;
    eng::SceneObject* strip = scene.create("buttonBanner", root);
    eng::RectTransform* rt = strip->add<eng::RectTransform>();
    // Both anchors and the pivot share one y, so the strip hangs inward from its screen edge.
    // Across x the anchors span 0 to 1, which is why a sizeDelta.x of 0 means full width.
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, height};
    strip->add<eng::UIImage>()->color = kBannerColor;
    strip->add<eng::Button>()->onClick.add(std::move(onClick));
    scene.create("Label", strip)->add<eng::RectTransform>()->stretch();
    strip->findChild("Label")->add<eng::Text>("Test Banner", 48);
    return root->add<TestBannerView>();
}

} // namespace platform::ads
