// Driver requests over the shell, the UI stack and the framework stand-ins.
#include "app/driver_shell.h"

#include "app/game_content.h"
#include "data/tables/mode_name.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/core/application_pause.h"
#include "framework/core/call_record.h"
#include "framework/ui/canvas_manager.h"
#include "modes/kit/mode_sounds.h"
#include "platform/device/network_kind.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/mode/mode_contract.h"
#include "ui/screens/game_play_menu.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/ui_effects.h"

namespace app {

using eng::Json;
using Orvane::UI::CanvasManager;
using Orvane::UI::eUILayer;
using Quorrel::GameManager;

namespace {

// A layer with nothing open is still listed, with an empty array, so a client can index by layer
// name without checking.
void screensState(Json& s) {
    Json screens = Json::object();
    for (int i = 0; i < Orvane::UI::kLayerCount; ++i) {
        const auto layer = static_cast<eUILayer>(i);
        Json ids = Json::array();
        for (auto* screen : CanvasManager::OpenedInLayer(layer))
            ids.push_back(screen->UIIdentifier);
        screens[Orvane::UI::LayerName(layer)] = ids;
    }
    s["screens"] = screens;
}

// Adds what exists at the moment: nothing without a game manager, "clock" only when the play menu
// has its clock text, and "mode" only when the active scene has a mode controller.
void shellState(eng::Engine& engine, Json& s) {
    GameManager* gm = GameManager::Find();
    if (!gm) return;
    s["shell"] = {{"currentMode", static_cast<int>(GameManager::currentMode)},
                  {"currentModeName", ToString(GameManager::currentMode)},
                  {"curLevelId", gm->userData.curlevelId()},
                  {"showListGame", GameManager::showListGame},
                  {"isLoad", GameManager::isLoad},
                  {"countCashReward", GameManager::countCashReward}};
    s["userData"] = gm->userData.ToJson();
    if (Quorrel::GamePlayMenu* hud = Quorrel::GamePlayMenu::I(); hud && hud->clockTime)
        s["clock"] = hud->clockTime->text;
    eng::Scene* scene = engine.scenes().active();
    if (const Quorrel::ModeControllerBase* mode = Quorrel::FindModeController(scene)) {
        Json m = Json::object();
        mode->ReportState(m);
        const Quorrel::kit::ModeSounds* sounds = Quorrel::kit::ModeSounds::Of(scene);
        // Written after ReportState, so "sounds" is this report even if the mode sets a key of
        // that name.
        m["sounds"] = sounds ? sounds->Report() : Json::object();
        s["mode"] = m;
    }
}

// For "click", which cannot work without a UI; "find" leaves out its UI fields instead.
eng::UISystem& uiSystem(eng::Engine& engine) {
    eng::UISystem* ui = eng::UISystem::forEngine(engine);
    if (!ui) throw DriverError("click: this run has no UI system");
    return *ui;
}

constexpr int kSettleFrames = 120; // at most this many frames for a popup to finish popping in

// Still there to be pressed: a frame may have destroyed or hidden it.
bool present(const eng::Ref<eng::SceneObject>& o) {
    return o && !o->isDestroyed() && o->activeInHierarchy();
}

// What a player would do before pressing: wait for the popup to sit still, and scroll
// the list the target is in until it shows. False when the target went away meanwhile.
bool bringIntoView(eng::UISystem& ui, const eng::Ref<eng::SceneObject>& target,
                   const std::function<void()>& runFrame) {
    // Presence is tested before the animation because each frame may remove the target. After the
    // limit the press goes ahead even if the animation still runs.
    for (int i = 0; i < kSettleFrames && present(target) && Quorrel::ScaleOnEnable::AnyRunningAt(*target);
         ++i)
        runFrame();
    if (!present(target)) return false;
    // A plain reference is enough from here on, as no more frames run in this function.
    eng::SceneObject& o = *target;
    eng::ScrollRect* list = o.getInParent<eng::ScrollRect>();
    auto* content = list ? list->content.get() : nullptr;
    auto* view = list ? list->object()->get<eng::RectTransform>() : nullptr;
    // Nothing to scroll: the target is in no list, is the list itself, or the list lacks its
    // parts.
    if (!content || !view || &o == list->object()) return true;
    const eng::Vec4 v = ui.describe(*list->object()).screenRect, t = ui.describe(o).screenRect;
    // The height is a divisor below.
    if (v.w <= 0) return true;
    // Screen pixels (y down) the target lies outside the view; moving the content up
    // on screen is a larger anchored y.
    float out = 0;
    // With a view from 100 to 500, a target from 560 to 640 gives min(140, 460) = 140, just enough
    // to show its bottom edge. One from 300 to 900 is taller than the view and gives min(400, 200)
    // = 200, which puts its top at the view's top instead of pushing it past. A target above the
    // view gives a negative amount.
    if (t.y < v.y)
        out = t.y - v.y;
    else if (t.y + t.w > v.y + v.w)
        out = std::min(t.y + t.w - (v.y + v.w), t.y - v.y);
    if (out == 0) return true;
    // Stops motion left from an earlier scroll, which would carry the target away from the press.
    list->velocity = {0, 0};
    // Converts screen pixels to the list's own units: if the view is 800 units high and covers 400
    // pixels, 140 pixels become 280 units.
    content->anchoredPosition.y += out * view->rect().height / v.w;
    // The caller asks for the target's centre next without running a frame, so the layout must be
    // brought up to date here.
    ui.refresh();
    return true;
}

} // namespace

// The handlers keep the driver and the engine by reference, so both must outlive them; runFrame is
// copied.
void addShellCommands(Driver& d, eng::Engine& engine, const std::function<void()>& runFrame) {
    d.addState([&engine](Json& s) {
        screensState(s);
        shellState(engine, s);
    });

    // Open screens are lookup roots by their identifier.
    d.addRoots([](std::vector<eng::SceneObject*>& roots) {
        for (auto* screen : CanvasManager::GetAllOpenedUI())
            roots.push_back(screen->object());
    });

    d.addFindDetail([&engine](eng::SceneObject& o, Json& a) {
        eng::UISystem* ui = eng::UISystem::forEngine(engine);
        // "find" still answers with the general fields when the run has no UI system.
        if (!ui) return;
        const eng::UIElementInfo info = ui->describe(o);
        a["interactable"] = info.interactable;
        a["text"] = info.text;
        // Left out for an object that is on no canvas. It is the same centre point that "click"
        // presses.
        if (info.onCanvas) a["screenPosition"] = {info.center.x, info.center.y};
    });

    // Runs in a fixed order: find the target, let the screen settle, scroll it into view, press,
    // see whether the press arrived, release, then report. It takes at least three frames, more if
    // something is animating.
    d.addCommand("click", [&d, &engine, runFrame](const Json& req, Json& a) {
        const std::string path = argString(req, "target");
        // Frames run before the press: the target is held by a reference that turns null
        // if one of them destroys it.
        const eng::Ref<eng::SceneObject> target = d.resolve(path, true);
        if (!target) throw DriverError("click: nothing at '" + path + "'");
        // Inactive objects are looked up on purpose, so this case gets a message of its own
        // instead of "nothing at".
        if (!target->activeInHierarchy()) throw DriverError("click: '" + path + "' is inactive");
        eng::UISystem& ui = uiSystem(engine);
        const DriverError gone("click: '" + path + "' went away");
        // A frame first, so what just opened is laid out where the press will land, and
        // the popup it sits on has finished popping in.
        runFrame();
        // Two separate effects can be moving the popup; bringIntoView later waits for just the
        // second.
        const auto poppingIn = [&target] {
            return Quorrel::PopupParts::PopIn::AnyRunningAt(*target) ||
                   Quorrel::ScaleOnEnable::AnyRunningAt(*target);
        };
        for (int i = 0; i < kSettleFrames && present(target) && poppingIn(); ++i)
            runFrame();
        if (!present(target) || !bringIntoView(ui, target, runFrame)) throw gone;
        // Described only now, because the waiting and scrolling above may have moved the centre.
        const eng::UIElementInfo info = ui.describe(*target);
        if (!info.onCanvas) throw DriverError("click: '" + path + "' is not on a canvas");
        if (!info.interactable) throw DriverError("click: '" + path + "' is not interactable");
        // A button that did not take the press is under something else.
        const eng::Ref<eng::Selectable> button = target->get<eng::Selectable>();
        engine.input().queueMouse(0, eng::Phase::Down, info.center);
        // The press is handled during a frame, so isPressed means nothing before this one has run.
        runFrame();
        // A target without a Selectable cannot tell whether it was pressed and is taken as
        // reached. So is a button destroyed by its own press, whose reference has turned null.
        const bool reached = !button || button->isPressed();
        // Looked up while the button is still held, since the release may close or open screens
        // and change what lies there.
        eng::SceneObject* hit = reached ? nullptr : ui.raycast(info.center);
        const std::string cover = hit ? hit->name() : std::string("nothing that takes presses");
        // Sent even when the press missed, and before the error is thrown, so the pointer is not
        // left held for the next request.
        engine.input().queueMouse(0, eng::Phase::Up, info.center);
        runFrame();
        if (!reached) throw DriverError("click: '" + path + "' is covered by '" + cover + "'");
        a["target"] = path;
    });

    d.addCommand("events", [](const Json& req, Json& a) {
        const uint64_t since =
            hasArg(req, "since") ? static_cast<uint64_t>(argInt(req, "since", 0, 2'000'000'000)) : 0;
        Json events = Json::array();
        for (const auto& c : Orvane::CallRecord::global().since(since)) {
            // Calls of a kind other than the two below carry no "sink".
            Json e = {{"seq", c.seq}, {"kind", c.kind}, {"name", c.name}, {"params", c.params}};
            // Analytics events name the sink they reached.
            if (c.kind == "analytics")
                e["sink"] = "service";
            else if (c.kind == "attribution")
                e["sink"] = "attribution";
            events.push_back(std::move(e));
        }
        a["events"] = events;
        // Given even when no event matched, so a client can note its place before doing something
        // and ask for what follows.
        a["next"] = Orvane::CallRecord::global().nextSeq();
    });

    d.addCommand("pause", [](const Json& req, Json& a) {
        // Only a real boolean will do; 1 or "true" is refused.
        if (!req.contains("paused") || !req["paused"].is_boolean())
            throw DriverError("pause: 'paused' must be true or false");
        const bool paused = req["paused"].get<bool>();
        // Sent at once from within the request, without running a frame.
        Orvane::ApplicationPause::Notify(paused);
        a["paused"] = paused;
    });

    d.addCommand("select", [](const Json& req, Json& a) {
        const std::string name = argString(req, "mode");
        const std::optional<ModeName> mode = ParseModeName(name);
        if (!mode) throw DriverError("select: '" + name + "' is not a mode name");
        // A valid mode name may still have no row in the table, so this is a separate refusal from
        // the one above. The test is for a missing index, so row 0 is accepted.
        const auto index = Quorrel::GlobalInfo::GamePlayConfigs.IndexOf(*mode);
        if (!index) throw DriverError("select: the mode table has no row for '" + name + "'");
        GameManager* gm = GameManager::Find();
        if (!gm) throw DriverError("select: the shell is not running");
        gm->SelectGame(Quorrel::GlobalInfo::GamePlayConfigs.Items[*index]);
        a["mode"] = name;
    });

    // Both fields must be strings before either is looked at. "networkKind" sets which connection
    // the device reports; "network" switches the engine's network mode.
    d.addCommand("set", [&engine](const Json& req, Json&) {
        const std::string what = argString(req, "what");
        const std::string value = argString(req, "value");
        if (what == "networkKind") {
            const std::optional<platform::NetworkKind> kind = platform::DeviceNetwork::Parse(value);
            if (!kind) throw DriverError("set: 'value' must be wifi, cellular or none, not '" + value + "'");
            platform::DeviceNetwork::SetKind(*kind);
            return;
        }
        if (what != "network")
            throw DriverError("set: 'what' must be network or networkKind, not '" + what + "'");
        if (value == "online")
            setNetwork(engine, NetworkMode::Online);
        else if (value == "offline")
            setNetwork(engine, NetworkMode::Offline);
        else
            throw DriverError("set: 'value' must be online or offline, not '" + value + "'");
    });

    // Makes both screen predicates from one test: "screen" holds while the named screen is shown,
    // "noScreen" while it is not. wantOpen is copied into the inner function, which outlives this
    // call.
    auto screenPredicate = [](bool wantOpen) {
        return [wantOpen](const Json& v) {
            if (!v.is_string()) throw DriverError("until: a screen predicate needs a screen identifier");
            return (CanvasManager::IsSpecificUIShown(v.get<std::string>()) != nullptr) == wantOpen;
        };
    };
    d.addPredicate("screen", screenPredicate(true));
    d.addPredicate("noScreen", screenPredicate(false));
    d.addPredicate("gameState", [&engine](const Json& v) {
        if (!v.is_string()) throw DriverError("until: 'gameState' must be a state name");
        const Quorrel::ModeControllerBase* mode = Quorrel::FindModeController(engine.scenes().active());
        // No mode controller means not yet rather than an error, so "until" can wait across a
        // scene change.
        if (!mode) return false;
        Json m = Json::object();
        // The same report that fills "mode" in the state, so the names to wait for are the ones a
        // client reads there.
        mode->ReportState(m);
        return m.value("gameState", "") == v.get<std::string>();
    });
}

} // namespace app
