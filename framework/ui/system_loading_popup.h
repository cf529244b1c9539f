#pragma once
// The full-screen "Loading..." cover the stack shows over everything during system waits
// (fetching a rewarded video, preparing a promotion). While it shows, the back key is ignored.
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace Orvane::UI {

class SystemLoadingPopup : public eng::ComponentOf<SystemLoadingPopup> {
  public:
    // Builds the cover as the last child of parent (the UI canvas object).
    static SystemLoadingPopup* Create(eng::SceneObject& parent);

    eng::Ref<eng::Text> mWaitText;

    // The label for a real time: "Loading." then "..", "..." over each 3 s, padded.
    static std::string WaitTextAt(double unscaledTime);

  protected:
    void onUpdate(float dt) override;
};

} // namespace Orvane::UI
