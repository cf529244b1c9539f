/*
 * Shows the coin total and animates increases by keeping the number on show apart from the
 * recorded total. Refresh compares the two and either writes the number at once or has
 * startArrival launch coins. onLateUpdate then moves the coins, and land raises the number a step
 * for each arrival until it meets the target. The last number shown is shared by all bars, so a
 * newly opened one continues from it.
 */
#include "ui/screens/money_bar.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "framework/ads/ads_manager.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/screen_kit.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {
constexpr eng::Vec2 kSize{400, 120};
constexpr float kCoinSize = 90; // canvas units of a flying coin

int64_t recordTotal() {
    GameManager* gm = GameManager::I();
    return gm ? gm->userData.money() : 0;
}

// Out fast, then slowing as it nears the bar.
float easeOut(float t) {
    // Half the time covers 1 - 0.5 * 0.5 = 0.75 of the way; 0 and 1 map to themselves.
    return 1 - (1 - t) * (1 - t);
}

} // namespace

eng::SceneObject* MoneyBar::Build(eng::SceneObject* parent, const std::string& name, eng::Vec2 anchor,
                                  eng::Vec2 position, const std::string& textName) {
    eng::SceneObject* bar = Kit::Group(parent, name, {.anchor = anchor, .position = position, .size = kSize});
    Kit::Panel(bar, "Pill", Kit::At(20, 0, kSize.x - 40, 96), {0.02f, 0.04f, 0.12f, 0.55f}, 48);
    Kit::Icon(bar, "Coin", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {120, 120}}, GameIcon::Coin);
    eng::SceneObject* text = Kit::Label(bar, textName, Kit::At(50, 2, kSize.x - 150, 96), "0", 72,
                                        Kit::Palette::White, 4, Kit::Palette::Night);
    // Keeps a long total on one line.
    text->get<eng::Text>()->wrap = false;
    bar->add<MoneyBar>();
    return bar;
}

void MoneyBar::onCreate() {
    // Found by type, because the caller of Build chooses the label's name.
    textMoney = object()->getInChildren<eng::Text>(true);
}

void MoneyBar::showText(int64_t value) {
    // Recorded on every change, including the steps while coins land, so another bar starts from
    // exactly what was last displayed.
    seenTotal_ = value;
    Kit::SetText(textMoney, fmt::format("{}", value));
}

void MoneyBar::Refresh() {
    const int64_t total = recordTotal();
    // A bar that has shown nothing takes over the shared number. If that is still -1 as well,
    // there is nothing to count up from and the total is written directly below.
    if (shown_ < 0) shown_ = seenTotal_;
    if (shown_ >= 0 && total > shown_) {
        startArrival(total);
        return;
    }
    // Reached in flight when the total is not above the number on show. If coins set off at 100,
    // the bar shows 150 and the record is now 140, the remaining landings count between 100 and
    // 140.
    if (arriving() && total >= startAt_) {
        target_ = total; // more on the way while coins fly: they bring it all
        return;
    }
    flights_.clear();
    shown_ = target_ = total;
    showText(total);
}

void MoneyBar::onEnable() {
    // The listener holds a reference it checks on each call, not a bare pointer to the bar.
    eng::Ref<MoneyBar> self(this);
    listener_ = UserData::onMoneyChanged.add([self] {
        if (MoneyBar* m = self.get()) m->Refresh();
    });
    // Picks up changes made while the bar was disabled and not listening.
    Refresh();
}

void MoneyBar::onDisable() {
    UserData::onMoneyChanged.remove(listener_);
    // Away from the screen the coins would fly unseen: they set off again when it is back,
    // from the number it showed.
    for (Flight& f : flights_)
        if (eng::SceneObject* c = f.coin.get()) c->setActive(false);
    // An empty list makes arriving() false, so the next startArrival takes shown_ as its new
    // starting number.
    flights_.clear();
}

eng::SceneObject* MoneyBar::flightLayer() {
    // Over everything else on the bar's screen, so the coins pass above the lists.
    eng::SceneObject* screen = object()->parent();
    if (!screen) return nullptr;
    // The coins are created once, inactive, and reused by later arrivals.
    if (!layer_) {
        eng::SceneObject* layer = Kit::Fill(screen, "CoinFlight");
        for (int i = 0; i < kFlyingCoins; ++i)
            Kit::Icon(layer, fmt::format("FlyingCoin{}", i), Kit::At(0, 0, kCoinSize, kCoinSize),
                      Quorrel::GameIcon::Coin)
                ->setActive(false);
        layer_ = layer;
    }
    // Repeated on each call, since siblings added later would otherwise cover the coins.
    layer_->setAsLastSibling();
    return layer_.get();
}

void MoneyBar::startArrival(int64_t total) {
    eng::SceneObject* layer = flightLayer();
    if (!layer) {
        shown_ = target_ = total;
        showText(total);
        return;
    }
    // A rise during a flight only moves the target; the coins, the landed count and the starting
    // number stay as they are.
    if (!arriving()) {
        startAt_ = shown_;
        landed_ = 0;
        for (int i = 0; i < kFlyingCoins && static_cast<size_t>(i) < layer->childCount(); ++i) {
            eng::SceneObject* coin = layer->child(static_cast<size_t>(i));
            coin->setActive(false);
            // Delays run from 0 to 0.63 seconds, so with a 0.55 second flight the last coin lands
            // after about 1.2 seconds.
            flights_.push_back({coin, kStagger * static_cast<float>(i), 0});
        }
    }
    target_ = total;
}

void MoneyBar::land() {
    ++landed_;
    pulse_ = 1;
    const int64_t gain = target_ - startAt_;
    // Multiplying before dividing keeps the steps even: from 100 to 125, one coin gives 102, five
    // give 112 and the tenth gives 125. The gain is worked out at each landing because the target
    // can move.
    shown_ = landed_ >= kFlyingCoins ? target_ : startAt_ + gain * landed_ / kFlyingCoins;
    showText(shown_);
}

void MoneyBar::onLateUpdate(float) {
    // Unscaled time, so the animation does not depend on the game's time scale.
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    eng::SceneObject* icon = object()->findChild("Coin");
    // Shrinks the icon from 1.25 back to 1 over 0.15 seconds. It runs ahead of the returns below
    // so that the bump still finishes after the last coin has landed.
    if (pulse_ > 0) {
        pulse_ = std::max(0.0f, pulse_ - dt / 0.15f);
        if (icon) icon->setLocalScale(eng::Vec3(1 + 0.25f * pulse_, 1 + 0.25f * pulse_, 1));
    }
    if (flights_.empty()) return;
    // Held while something covers the bar (the loading cover, a popup, a full-screen
    // ad): the player should see the coins arrive.
    const auto* ads = Orvane::Ads::AdsManager::Find();
    if (CanvasManager::IsSpecificUIShown(GlobalInfo::LoadingPopup) || CanvasManager::IsPopupShown() ||
        CanvasManager::IsSystemLoadingScreenShowing() || (ads && ads->IsFullscreenAdShowing()))
        return;
    eng::SceneObject* layer = layer_.get();
    auto* layerRt = layer ? layer->get<eng::RectTransform>() : nullptr;
    auto* iconRt = icon ? icon->get<eng::RectTransform>() : nullptr;
    eng::Vec2 to{0, 0};
    // Carries the icon's centre through screen space into the layer's coordinates. If that cannot
    // be done, the flight is dropped and the final number is shown.
    if (!layerRt || !iconRt || !layerRt->screenToLocal(iconRt->localToScreen(iconRt->rect().center()), to)) {
        flights_.clear();
        shown_ = target_;
        showText(shown_);
        return;
    }
    to -= layerRt->rect().center(); // the coins sit centred in the layer
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        eng::SceneObject* coin = f.coin.get();
        if (!coin) continue;
        if (f.delay > 0) {
            f.delay -= dt;
            continue;
        }
        if (!coin->activeSelf()) coin->setActive(true);
        f.t = std::min(1.0f, f.t + dt / kFlight);
        // From around the middle, arcing out to the side before curving into the bar.
        const float side = (static_cast<float>(i % 3) - 1) * 160;
        const eng::Vec2 from{side * 0.5f, -80 + 30 * static_cast<float>(i % 4)};
        const eng::Vec2 bend = glm::mix(from, to, 0.5f) + eng::Vec2(side, 120);
        const float t = easeOut(f.t);
        // A quadratic curve built from nested mixes: at t = 0.5 the point is a quarter from, half
        // bend and a quarter to.
        const eng::Vec2 p = glm::mix(glm::mix(from, bend, t), glm::mix(bend, to, t), t);
        if (auto* rt = coin->get<eng::RectTransform>()) rt->anchoredPosition = p;
        const float s = 1.1f - 0.45f * t;
        coin->setLocalScale({s, s, 1});
        if (f.t >= 1) {
            coin->setActive(false);
            // Clearing the reference marks the flight for removal after the loop, so the list is
            // not altered while being walked.
            f.coin = nullptr;
            land();
        }
    }
    std::erase_if(flights_, [](const Flight& f) { return !f.coin; });
    // A coin that vanished without landing never called land(), so the number is brought to the
    // target here.
    if (flights_.empty() && shown_ != target_) {
        shown_ = target_;
        showText(shown_);
    }
}

} // namespace Quorrel
