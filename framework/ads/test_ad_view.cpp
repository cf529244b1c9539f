/*
 * Builds the test ad's object tree in code and runs its countdown. Create wires the text, the ring
 * and the close button to one view component on the root. Each update takes real time off the
 * remaining seconds and redraws. Reaching zero ends the ad as watched and the button ends it as
 * not watched; both go through close, which passes the result to the AdsManager once.
 */
#include "framework/ads/test_ad_view.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/ads/ads_manager.h"

namespace Orvane::Ads {
namespace {

constexpr int kSortOrder = 30000; // over every game canvas
const eng::Color kBackdrop = eng::Color::rgb(0x0E1430);
const eng::Color kCard = eng::Color::rgb(0x8E5BD6);
const eng::Color kCardRim = eng::Color::rgb(0x5B3596);
const eng::Color kCloseColor = eng::Color::rgb(0xE8384F);
const eng::Color kRingTrack{1, 1, 1, 0.25f};
const eng::Color kRingFill = eng::Color::rgb(0xFFC21A);

// The order of arguments differs from place(), which takes the position before the size; here the
// position comes last so that it can default to the anchor point.
eng::SceneObject* element(eng::Scene& scene, eng::SceneObject* parent, const char* name, eng::Vec2 anchor, eng::Vec2 size,
                          eng::Vec2 position = {0, 0}) {
    eng::SceneObject* o = scene.create(name, parent);
    o->add<eng::RectTransform>()->place(anchor, position, size);
    return o;
}

eng::UIImage* image(eng::SceneObject* o, const eng::Sprite& sprite, eng::Color color, bool sliced = false) {
    auto* im = o->add<eng::UIImage>();
    im->sprite = sprite;
    im->color = color;
    // Sliced drawing stretches the middle of a sprite and keeps its corners, so the small rounded
    // rectangle can fill the large card.
    if (sliced) im->type = eng::ImageType::Sliced;
    return im;
}

eng::Text* text(eng::SceneObject* o, const char* value, float size) {
    eng::Text* t = o->add<eng::Text>(value, size);
    t->outlineWidth = 4;
    t->outlineColor = kBackdrop;
    return t;
}

} // namespace

TestAdView* TestAdView::Create(eng::Scene& scene, AdsManager& owner, float seconds) {
    eng::SceneObject* root = scene.create("TestAd");
    root->add<eng::RectTransform>()->stretch();
    eng::Canvas* canvas = root->add<eng::Canvas>();
    canvas->sortOrder = kSortOrder;
    image(root, {}, kBackdrop); // takes every press under the ad
    // A bright card in the middle: what a network's test creative looks like.
    eng::SceneObject* card = element(scene, root, "Card", {0.5f, 0.5f}, {900, 1240}, {0, -40});
    image(card, eng::sprites::roundedRect(56, 10, {1, 1, 1, 1}, kCardRim), kCard, true);
    image(element(scene, card, "AdIcon", {0.5f, 0.5f}, {300, 220}, {0, 360}), eng::sprites::icon(eng::sprites::Icon::Ad, 256),
          {1, 1, 1, 1})
        ->preserveAspect = true;
    text(element(scene, card, "Title", {0.5f, 0.5f}, {800, 160}, {0, 150}), "Test Ad", 110);
    text(element(scene, card, "Note", {0.5f, 0.5f}, {780, 120}, {0, 30}), "Watch to the end for your reward", 46);
    eng::SceneObject* ring = element(scene, card, "Ring", {0.5f, 0.5f}, {300, 300}, {0, -280});
    image(ring, eng::sprites::ring(256, 34), kRingTrack);
    // The same sprite and size as the track, so the coloured part lies exactly over it. The Filled
    // type below makes fillAmount decide how much of the circle is drawn, starting from the top.
    eng::UIImage* fill = image(element(scene, ring, "RingFill", {0.5f, 0.5f}, {300, 300}), eng::sprites::ring(256, 34), kRingFill);
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Radial360;
    fill->fillOrigin = eng::FillOrigin::Top;
    eng::SceneObject* countdown = element(scene, ring, "Countdown", {0.5f, 0.5f}, {260, 200});
    text(countdown, "", 120);
    eng::SceneObject* close = element(scene, root, "buttonCloseAd", {1, 1}, {140, 140}, {-40, -50});
    image(close, eng::sprites::circle(256), kCloseColor);
    image(element(scene, close, "Icon", {0.5f, 0.5f}, {70, 70}), eng::sprites::icon(eng::sprites::Icon::Close), {1, 1, 1, 1})
        ->raycastTarget = false;
    TestAdView* view = root->add<TestAdView>();
    view->owner_ = &owner;
    // Both times are set before show() is called below, since the ring is drawn as their quotient.
    view->secondsLeft = seconds;
    view->totalSeconds = seconds;
    view->countdown_ = countdown->get<eng::Text>();
    view->ringFill_ = fill;
    // The lambda holds a plain pointer to the view. The button sits under the view's own root
    // object, so the two are destroyed together.
    close->add<eng::Button>()->onClick.add([view] { view->close(false); });
    view->show();
    return view;
}

void TestAdView::show() {
    // Rounding up keeps the number at 1 until the time has fully run out. With 4.2 s left of 5,
    // the text reads 5 and the ring is filled to 0.84. The clamp keeps an overshoot on the last
    // frame from showing below zero, and a length of zero gives an empty ring instead of a
    // division by zero.
    const float left = std::max(0.0f, secondsLeft);
    if (eng::Text* t = countdown_.get()) t->text = fmt::format("{}", static_cast<int>(std::ceil(left)));
    if (eng::UIImage* f = ringFill_.get()) f->fillAmount = totalSeconds > 0 ? left / totalSeconds : 0;
}

void TestAdView::onUpdate(float) {
    if (done_) return;
    secondsLeft -= engine().time().unscaledDeltaTime;
    // Drawn before the end check, so the last state shown is 0 with an empty ring.
    show();
    if (secondsLeft <= 0) close(true);
}

void TestAdView::close(bool watched) {
    if (done_) return;
    // Set before the owner is called, so a further press or update during or after finishRewardAd
    // cannot report a second result. If the owner is gone, the view removes its own object
    // instead.
    done_ = true;
    if (AdsManager* m = owner_.get()) m->finishRewardAd(watched);
    else eng::destroy(object());
}

} // namespace Orvane::Ads
