/*
 * Opens and closes screens by moving them between two stores: a list per layer for what is open,
 * and a cache keyed by identifier for what is closed. Opening takes a closed instance from the
 * cache, building one from its template when there is none; closing puts it back unless it is to
 * be destroyed. The static calls look up the live manager and work on its lists. Both stores hold
 * references that turn null when an object dies, so readers skip or drop the null ones. The layer
 * objects built at creation must exist before a screen is made, because screens are parented to
 * them.
 */
#include "framework/ui/canvas_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/ui/system_loading_popup.h"

namespace Orvane::UI {
namespace {

constexpr float kReferenceHeight = 1080;

eng::RectTransform* fullScreen(eng::SceneObject* o) {
    eng::RectTransform* rt = o->get<eng::RectTransform>();
    if (!rt) rt = o->add<eng::RectTransform>();
    rt->stretch();
    o->setLocalScale({1, 1, 1});
    return rt;
}

// The banner's strip: the screen's width, height units tall at its edge.
void placeStrip(eng::RectTransform& strip, float height, bool top) {
    // Both anchors sit on one edge, so sizeDelta.y is the whole height, while x spans 0 to 1 and
    // needs no extra width. The pivot on that same edge makes the strip grow inwards.
    const float edge = top ? 1.0f : 0.0f;
    strip.anchorMin = {0, edge};
    strip.anchorMax = {1, edge};
    strip.pivot = {0.5f, edge};
    strip.anchoredPosition = {0, 0};
    strip.sizeDelta = {0, height};
}

// The live instance for queries: asking what is open never makes a manager (that would
// put one in whatever scene is active, such as the boot scene).
CanvasManager* live() {
    return CanvasManager::Find();
}
// The instance for opening screens, made when missing.
CanvasManager* liveOrMake() {
    return CanvasManager::I();
}

} // namespace

// These names become the layer objects' names in onCreate. A value outside the enum reads as
// "Menu".
const char* LayerName(eUILayer layer) {
    switch (layer) {
    case eUILayer::Background:
        return "Background";
    case eUILayer::Menu:
        return "Menu";
    case eUILayer::Popup:
        return "Popup";
    case eUILayer::AlwaysOnTop:
        return "AlwaysOnTop";
    }
    return "Menu";
}

// False keeps the instance for the next opening. When the screen is not open this does nothing.
void BaseUIMenu::Pop() {
    CanvasManager::PopSelf(this, false);
}

// Looks in the list of the screen's current UILayer_, as popSelf does, so UILayer_ must not change
// while the screen is open.
bool BaseUIMenu::IsOpen() const {
    for (BaseUIMenu* s : CanvasManager::OpenedInLayer(UILayer_))
        if (s == this) return true;
    return false;
}

// --- set-up and frame

void CanvasManager::onCreate() {
    eng::SceneObject* self = object();
    eng::Canvas* canvas = self->get<eng::Canvas>();
    if (!canvas) canvas = self->add<eng::Canvas>();
    canvas_ = canvas;
    if (!self->get<eng::RectTransform>()) self->add<eng::RectTransform>();
    eng::Scene* scene = self->scene();
    eng::SceneObject* ui = scene->create("UI", self);
    ui_ = fullScreen(ui);
    ads_ = fullScreen(scene->create("Ads", self));
    placeStrip(*ads_, 0, false); // no strip until a banner asks for one
    eng::UIImage* stripImage = ads_->object()->add<eng::UIImage>();
    stripImage->color = kBannerBackground;
    stripImage->raycastTarget = false; // the banner above it takes its own taps
    // Made in enum order, because later siblings draw over earlier ones. The enum value is also
    // the index into layers_ and opened_.
    for (int i = 0; i < kLayerCount; ++i) {
        eng::SceneObject* layer = scene->create(LayerName(static_cast<eUILayer>(i)), ui);
        fullScreen(layer);
        layers_[i] = layer;
        opened_[i].clear();
    }
    cached_.clear();
}

void CanvasManager::onUpdate(float) {
    prune();
    // The top menu gathers time even under a popup or the loading cover, since this comes before
    // the early returns. Unscaled time keeps it counting while the game is paused.
    const eng::Time& t = engine().time();
    if (BaseUIMenu* top = topOf(eUILayer::Menu)) top->UpdateActiveTime(t.unscaledDeltaTime);
    if (IsSystemLoadingScreenShowing()) return;
    if (!engine().input().key("escape") || t.unscaledTime <= mLastBackeyTime) return;
    // Holds the next time the key may act: taken at 10.00 s, it is ignored up to and including
    // 10.15 s. The delay is set even when no screen is open to answer.
    mLastBackeyTime = static_cast<float>(t.unscaledTime) + kBackKeyPacing;
    if (BaseUIMenu* top = GetCurrentMenu(eUILayer::AlwaysOnTop)) top->HandleSafeChoice();
}

// Screens destroyed behind the stack's back (their scene went away) leave the lists.
void CanvasManager::prune() {
    for (auto& layer : opened_)
        std::erase_if(layer, [](const eng::Ref<BaseUIMenu>& r) { return !r; });
}

BaseUIMenu* CanvasManager::topOf(eUILayer layer) {
    auto& list = layerList(layer);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (BaseUIMenu* s = it->get()) return s;
    return nullptr;
}

// --- statics

eng::Canvas* CanvasManager::UICanvas() {
    CanvasManager* m = live();
    return m ? m->canvas_.get() : nullptr;
}

float CanvasManager::ScreenScale() {
    CanvasManager* m = live();
    if (!m || !m->canvas_) return 1;
    const eng::Input& in = m->engine().input();
    const eng::Vec2 screen(static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight()));
    // Screen pixels over the canvas factor give canvas units: 2160 pixels at a factor of 1.5 are
    // 1440 units, so the result is 1440 / 1080 = 1.33. Without a usable factor it is 1.
    const float scale = m->canvas_->scaleFactor(screen);
    return scale > 0 ? screen.y / scale / kReferenceHeight : 1;
}

eng::RectTransform* CanvasManager::UIRectTrans() {
    CanvasManager* m = live();
    return m ? m->ui_.get() : nullptr;
}

eng::RectTransform* CanvasManager::AdsRectTrans() {
    CanvasManager* m = live();
    return m ? m->ads_.get() : nullptr;
}

std::string CanvasManager::DefaultDataPath() {
    CanvasManager* m = live();
    return m ? m->defaultDataPath_ : std::string();
}

void CanvasManager::Init(const std::string& folder, const std::string& firstIdentifier) {
    CanvasManager* m = liveOrMake();
    if (!m) return;
    // Must be set before the push, which joins folder and identifier without a separator: "UI/"
    // and "Shop" give "UI/Shop".
    m->defaultDataPath_ = folder;
    Push(firstIdentifier);
}

BaseUIMenu* CanvasManager::Push(const std::string& identifier, const InitParams& initParams) {
    CanvasManager* m = liveOrMake();
    return m ? m->push(identifier, initParams) : nullptr;
}

BaseUIMenu* CanvasManager::TryCacheUI(const std::string& identifier) {
    CanvasManager* m = liveOrMake();
    return m ? m->tryCache(identifier) : nullptr;
}

// Makes sure a closed instance is waiting in the cache. Null means either that one was there
// already or that none could be made, so push ignores the result and looks in the cache itself.
BaseUIMenu* CanvasManager::tryCache(const std::string& identifier) {
    auto& stack = cached_[identifier];
    // Dropping dead references first lets push use the last entry without a null check.
    std::erase_if(stack, [](const eng::Ref<BaseUIMenu>& r) { return !r; });
    if (!stack.empty()) return nullptr;
    const std::string path = defaultDataPath_ + identifier;
    const eng::SceneObject* tmpl = eng::Resources::global().loadTemplate(path);
    if (!tmpl) {
        eng::log::error("Screen \"{}\" cannot be opened: no template under \"{}\"", identifier, path);
        return nullptr;
    }
    const BaseUIMenu* menu = tmpl->get<BaseUIMenu>();
    if (!menu) {
        eng::log::error("Screen template \"{}\" has no screen component; it cannot be opened", path);
        return nullptr;
    }
    const int layer = std::clamp(static_cast<int>(menu->UILayer_), 0, kLayerCount - 1);
    eng::SceneObject* o = object()->scene()->instantiate(*tmpl, layers_[layer].get());
    BaseUIMenu* screen = o->get<BaseUIMenu>();
    screen->UIIdentifier = identifier;
    o->setActive(false);
    stack.push_back(screen);
    return screen;
}

// An identifier that is already open has no closed instance left, so pushing it again makes a
// second one; Unique_ is not consulted.
BaseUIMenu* CanvasManager::push(const std::string& identifier, const InitParams& params) {
    tryCache(identifier);
    auto& stack = cached_[identifier];
    if (stack.empty()) return nullptr;
    BaseUIMenu* screen = stack.back().get();
    // Taken out of the cache before Init runs, so a push of the same identifier from inside Init
    // cannot receive this instance.
    stack.pop_back();
    if (screen->UILayer_ == eUILayer::Menu && !layerList(eUILayer::Popup).empty())
        PopAllLayer(eUILayer::Popup);
    screen->object()->setActive(true);
    // Listed before Init, so IsOpen() already holds there. The event comes last, so its listeners
    // see an initialised screen.
    layerList(screen->UILayer_).push_back(screen);
    screen->Init(params);
    screen->MenuActiveTime = 0;
    screen->object()->setAsLastSibling();
    EventOnMenuPushed.invoke(screen);
    return screen;
}

bool CanvasManager::Pop(const std::string& identifier) {
    if (BaseUIMenu* s = IsSpecificUIShown(identifier)) {
        s->Pop();
        return true;
    }
    return false;
}

bool CanvasManager::PopSelf(BaseUIMenu* screen, bool destroy) {
    CanvasManager* m = live();
    return m && screen ? m->popSelf(screen, destroy) : false;
}

// Matches by instance, not identifier, so with two copies open only the given one closes.
bool CanvasManager::popSelf(BaseUIMenu* screen, bool destroy) {
    auto& list = layerList(screen->UILayer_);
    auto it = std::find_if(list.begin(), list.end(),
                           [screen](const eng::Ref<BaseUIMenu>& r) { return r.get() == screen; });
    // Not open (also when its layer is empty): nothing was closed.
    if (it == list.end()) return false;
    // Only Menu-layer screens gather active time, so only they report it. The next push resets the
    // value.
    if (screen->UILayer_ == eUILayer::Menu)
        if (auto* t = Analytics::TrackingManager::I())
            t->TrackMenuActiveTime(screen->UIIdentifier, screen->MenuActiveTime);
    list.erase(it);
    if (destroy) {
        eng::destroy(screen->object());
    } else {
        screen->object()->setActive(false);
        // Filed under the screen's own identifier, which must stay the one it was created with for
        // a later push to find it.
        cached_[screen->UIIdentifier].push_back(screen);
    }
    EventOnMenuPopped.invoke(screen);
    return true;
}

void CanvasManager::PopTop(eUILayer layer) {
    if (BaseUIMenu* s = GetCurrentMenuByLayer(layer)) s->Pop();
}

void CanvasManager::PopAllLayer(eUILayer layer) {
    // Works on a copy because each Pop erases from the layer's list. It goes from the top down
    // through the virtual Pop, so a screen whose override does not reach the base stays open.
    std::vector<BaseUIMenu*> copy = OpenedInLayer(layer);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        (*it)->Pop();
}

bool CanvasManager::IsPopupShown() {
    return GetUIStackCount(eUILayer::Popup) > 0;
}

BaseUIMenu* CanvasManager::GetCurrentMenu(eUILayer layer) {
    CanvasManager* m = live();
    if (!m) return nullptr;
    // Walks down from the given layer: with a popup over a menu and nothing in AlwaysOnTop, asking
    // for AlwaysOnTop gives the popup.
    for (int i = static_cast<int>(layer); i >= 0; --i)
        if (BaseUIMenu* s = m->topOf(static_cast<eUILayer>(i))) return s;
    return nullptr;
}

BaseUIMenu* CanvasManager::GetCurrentMenuByLayer(eUILayer layer) {
    CanvasManager* m = live();
    return m ? m->topOf(layer) : nullptr;
}

// Returns the screen itself, or null. With several copies open it is the one in the lowest layer,
// and within a layer the one opened first.
BaseUIMenu* CanvasManager::IsSpecificUIShown(const std::string& identifier) {
    for (BaseUIMenu* s : GetAllOpenedUI())
        if (s->UIIdentifier == identifier) return s;
    return nullptr;
}

int CanvasManager::GetUIStackCount(eUILayer layer) {
    return static_cast<int>(OpenedInLayer(layer).size());
}

std::vector<BaseUIMenu*> CanvasManager::OpenedInLayer(eUILayer layer) {
    std::vector<BaseUIMenu*> out;
    CanvasManager* m = live();
    if (!m) return out;
    for (const auto& r : m->layerList(layer))
        if (BaseUIMenu* s = r.get()) out.push_back(s);
    return out;
}

// The order is bottom to top: layers from Background up, and within each the earliest opened
// first.
std::vector<BaseUIMenu*> CanvasManager::GetAllOpenedUI() {
    std::vector<BaseUIMenu*> out;
    for (int i = 0; i < kLayerCount; ++i) {
        std::vector<BaseUIMenu*> l = OpenedInLayer(static_cast<eUILayer>(i));
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

// A closed screen found here stays in the cache, so a later push still opens it. Even with create
// set, no manager is made when there is none.
BaseUIMenu* CanvasManager::GetMenu(const std::string& identifier, bool create) {
    if (BaseUIMenu* s = IsSpecificUIShown(identifier)) return s;
    CanvasManager* m = live();
    if (!m) return nullptr;
    auto it = m->cached_.find(identifier);
    if (it != m->cached_.end())
        for (auto r = it->second.rbegin(); r != it->second.rend(); ++r)
            if (BaseUIMenu* s = r->get()) return s;
    return create ? m->tryCache(identifier) : nullptr;
}

void CanvasManager::AddUIToCache(BaseUIMenu* screen) {
    CanvasManager* m = liveOrMake();
    if (!m || !screen) return;
    // A screen that was not built from a template may lack an identifier; its object's name then
    // becomes the key that Push must use.
    if (screen->UIIdentifier.empty()) screen->UIIdentifier = screen->object()->name();
    screen->object()->setActive(false);
    m->cached_[screen->UIIdentifier].push_back(screen);
}

void CanvasManager::DestroyAllUICanDestroy() {
    CanvasManager* m = live();
    if (!m) return;
    for (auto it = m->cached_.begin(); it != m->cached_.end();) {
        // The cache entry goes only when no live instance in it was kept. If one of two stays, the
        // entry stays too, and the dead reference beside it is skipped or dropped by later
        // lookups.
        bool all = true;
        for (const auto& r : it->second) {
            BaseUIMenu* s = r.get();
            if (!s) continue;
            if (s->CanDestroy()) {
                eng::destroy(s->object());
            } else {
                eng::log::info("Screen \"{}\" is not destroyable; kept", s->UIIdentifier);
                all = false;
            }
        }
        if (all)
            it = m->cached_.erase(it);
        else
            ++it;
    }
    for (BaseUIMenu* s : GetAllOpenedUI())
        if (s->CanDestroy()) eng::log::info("Screen \"{}\" is open; not destroyed", s->UIIdentifier);
}

void CanvasManager::ShowSystemLoadingPopup(bool show) {
    CanvasManager* m = liveOrMake();
    if (!m) return;
    // Built on the first show and reused after that; hiding it before then builds nothing. It
    // hangs on the manager's own object, outside the layers, so the stack's queries never count
    // it.
    if (!m->loadingCover_) {
        if (!show) return;
        m->loadingCover_ = SystemLoadingPopup::Create(*m->object());
    }
    m->loadingCover_->object()->setActive(show);
}

bool CanvasManager::IsSystemLoadingScreenShowing() {
    CanvasManager* m = CanvasManager::Find();
    return m && m->loadingCover_ && m->loadingCover_->object()->activeSelf();
}

void CanvasManager::SetAdsBannerSizeByRatio(float ratio, bool top) {
    eng::RectTransform* ui = UIRectTrans();
    if (!ui) return;
    // The ratio is height over width, rounded up to whole units: 1080 wide at 0.15625 is 168.75,
    // so 169. The strip takes no width, so repeating the call gives the same height.
    SetAdsBannerSize(std::ceil(ui->rect().width * ratio), top);
}

void CanvasManager::SetAdsBannerSize(float height, bool top) {
    eng::RectTransform* ui = UIRectTrans();
    if (!ui) return;
    // Insets the screens' area by the strip's height on the banner's side only, so the two meet
    // without overlapping.
    ui->stretch(top ? eng::Vec2(0, 0) : eng::Vec2(0, height), top ? eng::Vec2(0, height) : eng::Vec2(0, 0));
    if (eng::RectTransform* ads = AdsRectTrans()) placeStrip(*ads, height, top);
}

void CanvasManager::SetBannerBackgroundColor(const eng::Color& color) {
    eng::RectTransform* ads = AdsRectTrans();
    if (!ads) return;
    eng::UIImage* img = ads->object()->get<eng::UIImage>();
    if (!img) {
        img = ads->object()->add<eng::UIImage>();
        img->raycastTarget = false;
    }
    img->color = color;
}

void CanvasManager::OpenSystemPopupInfo(const std::string& title, const std::string& message,
                                        const std::string&) {
    eng::log::info("System message \"{}\": {}", title, message);
}

void CanvasManager::OpenSystemPopupConfirm(const std::string& title, const std::string& message,
                                           const std::string&, const std::string&,
                                           std::function<void(bool)> callback) {
    eng::log::info("System question \"{}\": {} (answered no: no dialog on this platform)", title, message);
    // The callback runs before this function returns, so the caller must have its state ready
    // before asking.
    if (callback) callback(false);
}

} // namespace Orvane::UI
