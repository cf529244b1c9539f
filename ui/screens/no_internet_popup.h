#pragma once
// The no-connection notice ("NoInternetPopup", from the shell's connection watch). Its
// button asks the shell to close it; the shell opens it again while the network is away.
#include "framework/ui/base_ui_menu.h"

namespace Quorrel {

class NoInternetPopup : public Orvane::UI::UIMenuOf<NoInternetPopup> {
  public:
    static std::unique_ptr<eng::SceneObject> Build();
    static inline NoInternetPopup* I = nullptr;
    static inline bool isShow = false;

    eng::Ref<eng::SceneObject> IosImage, AndroidImage;

    void Init(const Orvane::UI::InitParams& initParams) override;
    void Pop() override;

  protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace Quorrel
