#pragma once
// The base of every screen (menus, popups, the HUD, the loading cover) and of screen parts.
// A screen is a template under "UI/<identifier>" whose root carries a BaseUIMenu; the UI
// stack (CanvasManager) creates it on first use, opens it with an array of parameters whose
// order the screen fixes, and caches it when closed. Init runs on every opening.
#include <any>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Orvane::UI {

// Drawn bottom to top in this order.
enum class eUILayer : int32_t { Background = 0, Menu = 1, Popup = 2, AlwaysOnTop = 3 };
constexpr int kLayerCount = 4;
const char* LayerName(eUILayer layer);

using InitParams = std::vector<std::any>;

// Parameter i as T; a missing or mistyped one is logged and gives the fallback.
template <typename T> T Param(const InitParams& params, size_t i, T fallback, const char* screen) {
    if (i >= params.size() || !params[i].has_value()) {
        eng::log::warn("{}: init parameter {} is missing; using a default", screen, i);
        return fallback;
    }
    if (const T* v = std::any_cast<T>(&params[i])) return *v;
    eng::log::warn("{}: init parameter {} has the wrong type; using a default", screen, i);
    return fallback;
}

class BaseUIMenu : public eng::Component {
  public:
    eUILayer UILayer_ = eUILayer::Menu;
    bool Unique_ = true;      // may exist once; declared, not enforced by the stack
    bool _canDestroy = false; // a closed instance may be destroyed by DestroyAllUICanDestroy
    std::string UIIdentifier; // set on creation
    float MenuActiveTime = 0; // seconds as the top Menu-layer screen since opened

    eUILayer UILayer() const { return UILayer_; }
    bool IsUnique() const { return Unique_; }
    bool CanDestroy() const { return _canDestroy; }

    virtual void Init(const InitParams& /*initParams*/) {}
    // Closes this screen through the stack. Overrides clear their own flags, then call this.
    virtual void Pop();
    // The back key's action.
    virtual void HandleSafeChoice() {}

    void UpdateActiveTime(float delta) { MenuActiveTime += delta; }
    void ResetActiveTime() { MenuActiveTime = 0; }
    bool IsOpen() const;
};

// Gives a screen its template clone from the copy constructor.
template <typename T> class UIMenuOf : public BaseUIMenu {
  public:
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

// Base of sub-components of screens.
class BaseUIComp : public eng::Component {};
template <typename T> class UICompOf : public BaseUIComp {
  public:
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

} // namespace Orvane::UI
