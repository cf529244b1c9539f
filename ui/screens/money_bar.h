#pragma once
// The coin total in a pill with the coin icon; it follows the record while enabled. When
// the total goes up (a result's reward, while the bar was away or on screen), coins fly
// from the middle of the screen into the bar and the number counts up as they land (they
// wait while a cover or a popup hides the bar); a total that goes down shows at once.
#include <vector>

#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class MoneyBar : public Orvane::UI::UICompOf<MoneyBar> {
  public:
    static constexpr int kFlyingCoins = 10;
    static constexpr float kFlight = 0.55f;  // real seconds from the middle into the bar
    static constexpr float kStagger = 0.07f; // real seconds between coins

    // A bar named name: the pill, the coin, and its text (textName).
    static eng::SceneObject* Build(eng::SceneObject* parent, const std::string& name, eng::Vec2 anchor,
                                   eng::Vec2 position, const std::string& textName = "textMoney");

    // The total the player last saw (a coin bar, or a result before its reward is added):
    // a bar that opens for the first time counts up from it.
    static void NoteTotalSeen(int64_t total) { seenTotal_ = total; }

    eng::Ref<eng::Text> textMoney;
    void Refresh();
    // Coins still in the air.
    bool arriving() const { return !flights_.empty(); }
    int64_t shownTotal() const { return shown_; }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate(float dt) override;

  private:
    struct Flight {
        eng::Ref<eng::SceneObject> coin;
        float delay = 0; // real seconds before it leaves
        float t = 0;     // 0..1 of the way
    };
    void startArrival(int64_t total);
    void land();
    eng::SceneObject* flightLayer();
    void showText(int64_t value);

    static inline int64_t seenTotal_ = -1;
    uint32_t listener_ = 0;
    int64_t shown_ = -1;  // the number on show; -1 before the first
    int64_t target_ = 0;  // the record's total
    int64_t startAt_ = 0; // the number when the coins set off
    int landed_ = 0;
    float pulse_ = 0; // the coin icon's bump when a coin lands, 1 -> 0
    std::vector<Flight> flights_;
    eng::Ref<eng::SceneObject> layer_;
};

} // namespace Quorrel
