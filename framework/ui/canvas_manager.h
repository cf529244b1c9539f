#pragma once
// The UI stack: every screen of the game, addressed by identifier, created from its
// template on first use, kept in four layers (Background, Menu, Popup, AlwaysOnTop) and
// reused from a cache when closed. Pushing a Menu-layer screen closes every popup first;
// popups stack. The stack also answers the back key (Escape, at most every 0.15 s of real
// time, to the topmost screen), reports how long each menu was on top, and keeps the
// full-screen "Loading..." cover for system waits.
//
// A scene singleton on the UI canvas; the static calls act on the live instance.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "framework/core/event.h"
#include "framework/core/singleton.h"
#include "framework/ui/base_ui_menu.h"

namespace Orvane::UI {

class SystemLoadingPopup;

class CanvasManager : public eng::ComponentOf<CanvasManager>, public SingletonMono<CanvasManager> {
  public:
    static constexpr const char* kSingletonName = "CanvasManager";
    static constexpr float kBackKeyPacing = 0.15f; // real seconds between back-key actions

    // Raised after a screen is opened / closed.
    static inline Event<BaseUIMenu*> EventOnMenuPushed;
    static inline Event<BaseUIMenu*> EventOnMenuPopped;

    // --- static state, as the game reads it
    static eng::Canvas* UICanvas();
    static float ScreenScale(); // canvas height in canvas units / 1080
    static eng::RectTransform* UIRectTrans();
    static eng::RectTransform* AdsRectTrans();
    static std::string DefaultDataPath();

    // --- operations
    static void Init(const std::string& folder, const std::string& firstIdentifier);
    // Null (logged) when there is no template for the identifier.
    static BaseUIMenu* Push(const std::string& identifier, const InitParams& initParams = {});
    // Closes the first open screen with that identifier (through its own Pop).
    static bool Pop(const std::string& identifier);
    // False when the screen is not open.
    static bool PopSelf(BaseUIMenu* screen, bool destroy);
    static void PopTop(eUILayer layer);
    static void PopAllLayer(eUILayer layer);
    static bool IsPopupShown();
    // The top screen of the highest non-empty layer at or below layer.
    static BaseUIMenu* GetCurrentMenu(eUILayer layer);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);
    static BaseUIMenu* IsSpecificUIShown(const std::string& identifier);
    static int GetUIStackCount(eUILayer layer);
    // The open screen; else a closed cached one; else, with create, a new closed one.
    static BaseUIMenu* GetMenu(const std::string& identifier, bool create);
    static BaseUIMenu* TryCacheUI(const std::string& identifier);
    static void AddUIToCache(BaseUIMenu* screen);
    static void DestroyAllUICanDestroy();
    static std::vector<BaseUIMenu*> GetAllOpenedUI();
    static std::vector<BaseUIMenu*> OpenedInLayer(eUILayer layer);

    static void ShowSystemLoadingPopup(bool show);
    static bool IsSystemLoadingScreenShowing();

    // Leaves a strip of the screen (canvas units) at the top or bottom to the banner. The
    // strip ("Ads") is painted in the banner's background colour, so the scene never
    // shows through it while the banner loads or is away; 0 gives the screens it back.
    static void SetAdsBannerSizeByRatio(float ratio, bool top);
    static void SetAdsBannerSize(float height, bool top);
    static void SetBannerBackgroundColor(const eng::Color& color);
    static inline const eng::Color kBannerBackground{0.05f, 0.06f, 0.09f, 1};

    // The platform's message dialogs: logged; the confirm answers "no" until a dialog exists.
    static void OpenSystemPopupInfo(const std::string& title, const std::string& message,
                                    const std::string& button);
    static void OpenSystemPopupConfirm(const std::string& title, const std::string& message,
                                       const std::string& yes, const std::string& no,
                                       std::function<void(bool)> callback);

    float mLastBackeyTime = -1; // unscaled time before which the back key is ignored

  protected:
    void onCreate() override;
    void onUpdate(float dt) override;

  private:
    BaseUIMenu* push(const std::string& identifier, const InitParams& params);
    bool popSelf(BaseUIMenu* screen, bool destroy);
    BaseUIMenu* tryCache(const std::string& identifier);
    std::vector<eng::Ref<BaseUIMenu>>& layerList(eUILayer layer) {
        return opened_[static_cast<size_t>(layer)];
    }
    BaseUIMenu* topOf(eUILayer layer);
    void prune();

    eng::Ref<eng::Canvas> canvas_;
    eng::Ref<eng::RectTransform> ui_;
    eng::Ref<eng::RectTransform> ads_;
    eng::Ref<eng::SceneObject> layers_[kLayerCount];
    std::string defaultDataPath_;
    std::map<std::string, std::vector<eng::Ref<BaseUIMenu>>> cached_;
    std::vector<eng::Ref<BaseUIMenu>> opened_[kLayerCount];
    eng::Ref<SystemLoadingPopup> loadingCover_;
};

} // namespace Orvane::UI
