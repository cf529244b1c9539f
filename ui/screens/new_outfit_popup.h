#pragma once
// The outfit gift ("NewOutfitPopup"): six previews, three in the current outfit and three
// in the new one. Init takes [outfit id int32, close callback]. The outfit is already
// unlocked when it opens; "get it" also puts it on.
#include <functional>

#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

// A preview contestant: which skin in which outfit, playing which state. Dressed by the
// skin shop's dressing routine once the avatar lands.
class OutfitPreview : public Orvane::UI::UICompOf<OutfitPreview> {
  public:
    int32_t skinId = 0;
    int32_t outfitIndex = 0;
    std::string animationState;
    // Shows the plain preview for the fields (a figure in the outfit's colours).
    void Refresh();
};

class NewOutfitPopup : public Orvane::UI::UIMenuOf<NewOutfitPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline bool isShow = false;
    static constexpr float kNoThankDelay = 2; // seconds
    static constexpr int kRateShowLimit = 2;

    eng::Ref<eng::SceneObject> buttonClose, buttonNoThank, buttonGetIt;
    eng::Ref<OutfitPreview> Char1, Char2, Char3, Char4, Char5, Char6;
    int32_t outfitIndex = 0;
    std::function<void()> callback;

    void Init(const Orvane::UI::InitParams& initParams) override;
    // Closes; then the rate request (at most twice, never after rating) or the callback.
    void Pop() override;

  protected:
    void onCreate() override;

  private:
    eng::Routine ShowNoThankLater();
};

} // namespace Quorrel
