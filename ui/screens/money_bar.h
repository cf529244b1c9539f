#pragma once
// The coin total in a pill with the coin icon; it follows the record while enabled.
#include "engine/ui/text.h"
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class MoneyBar : public Orvane::UI::UICompOf<MoneyBar> {
  public:
    // A bar named name: the pill, the coin, and its text (textName).
    static eng::SceneObject* Build(eng::SceneObject* parent, const std::string& name, eng::Vec2 anchor,
                                   eng::Vec2 position, const std::string& textName = "textMoney");

    eng::Ref<eng::Text> textMoney;
    void Refresh();

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    uint32_t listener_ = 0;
};

} // namespace Quorrel
