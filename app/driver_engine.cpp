// Driver commands over the engine itself: time, input, scenes, objects, the store, the log.
#include "app/driver_engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/joystick.h"

namespace app {

using eng::Json;

namespace {

// Accepts the three names in lower case only; "key" narrows this further to down and up.
eng::Phase phaseArg(const Json& req) {
    const std::string p = argString(req, "phase");
    if (p == "down") return eng::Phase::Down;
    if (p == "move") return eng::Phase::Move;
    if (p == "up") return eng::Phase::Up;
    throw DriverError(req.value("cmd", "request") + ": 'phase' must be down, move or up, not '" + p + "'");
}

void timeFields(const eng::Engine& engine, Json& a) {
    a["frame"] = engine.time().frameCount;
    a["time"] = engine.time().time;
    a["unscaledTime"] = engine.time().unscaledTime;
}

// Turns fractions of the screen into pixels: x 0.5 on a screen 1080 wide gives 540. Both ends are
// allowed, so 1 gives the full width or height.
eng::Vec2 screenPoint(eng::Engine& engine, const Json& req) {
    const double x = argNumber(req, "x", 0, 1);
    const double y = argNumber(req, "y", 0, 1);
    return {static_cast<float>(x * engine.input().screenWidth()),
            static_cast<float>(y * engine.input().screenHeight())};
}

// The most one request may run: about half an hour of game at 60 frames a second.
constexpr int kMaxStepFrames = 100'000;
constexpr double kMaxRunSeconds = 3600;

// Unscaled seconds a request runs for: above 0 unless zero is allowed, at most an hour.
double runSeconds(const Json& req, const char* field, bool zeroAllowed) {
    // The range check lets 0 through, so the line below refuses it where it makes no sense:
    // "advance" has to run something, while a timeout of 0 in "until" means look once.
    const double s = argNumber(req, field, 0, kMaxRunSeconds);
    if (s == 0 && !zeroAllowed)
        throw DriverError(req.value("cmd", "request") + ": '" + field + "' must be above 0 and at most " +
                          Json(kMaxRunSeconds).dump());
    return s;
}

// The on-screen joystick a player would touch: the first enabled one of the loaded scenes.
eng::Joystick* shownJoystick(eng::Engine& engine) {
    // Scenes are searched in loaded order, and only the one joystick findComponent gives for a
    // scene is considered. Null when none is enabled.
    for (const auto& scene : engine.scenes().loaded())
        if (eng::Joystick* j = scene->findComponent<eng::Joystick>(); j && j->isActiveAndEnabled()) return j;
    return nullptr;
}

} // namespace

// The handlers keep references to the driver, the engine and the prefs, so these must outlive the
// registered commands and the driver must stay where it is. runFrame and frameTime are copied.
void addEngineCommands(Driver& d, eng::Engine& engine, eng::Prefs& prefs,
                       const std::function<void()>& runFrame, double frameTime) {
    d.addCommand("step", [&engine, runFrame](const Json& req, Json& a) {
        const int n = argInt(req, "frames", 1, kMaxStepFrames);
        for (int i = 0; i < n; ++i)
            runFrame();
        timeFields(engine, a);
    });
    d.addCommand("advance", [&engine, runFrame](const Json& req, Json& a) {
        const double s = runSeconds(req, "seconds", false);
        // The small margin absorbs rounding. Ten frames of 0.1 s add up to 0.9999999999999999 as
        // doubles, so without it an advance of 1 s from zero would run an eleventh frame.
        const double end = engine.time().unscaledTime + s - 1e-9;
        // Whole frames only, so the run can end part of a frame past the asked time.
        while (engine.time().unscaledTime < end)
            runFrame();
        timeFields(engine, a);
    });
    d.addCommand("until", [&d, &engine, runFrame](const Json& req, Json& a) {
        const Json& p = argObject(req, "predicate");
        const double timeout = runSeconds(req, "timeout", true);
        const double end = engine.time().unscaledTime + timeout - 1e-9;
        // Tested before a frame runs, so a predicate that already holds answers without moving the
        // game, and an unknown key is normally refused before time passes.
        bool met = d.holds(p);
        // Tested after each frame, so the game stops on the first frame where the predicate holds.
        while (!met && engine.time().unscaledTime < end) {
            runFrame();
            met = d.holds(p);
        }
        // Running out of time is not an error: the answer is still ok, with met false.
        a["met"] = met;
        a["frame"] = engine.time().frameCount;
        a["time"] = engine.time().time;
    });
    // Only queues the event and runs no frame; the client moves the game on with "step", "advance"
    // or "until". The same goes for mouse, scroll and key.
    d.addCommand("touch", [&engine](const Json& req, Json& a) {
        const eng::Phase phase = phaseArg(req);
        const eng::Vec2 p = screenPoint(engine, req);
        // Without an id it is finger 0; a client that wants several fingers at once must number
        // them.
        const int id = hasArg(req, "id") ? argInt(req, "id", 0, 1000) : 0;
        engine.input().queueTouch(phase, p, id);
        (void)a;
    });
    d.addCommand("mouse", [&engine](const Json& req, Json& a) {
        const eng::Phase phase = phaseArg(req);
        const eng::Vec2 p = screenPoint(engine, req);
        const int button = hasArg(req, "button") ? argInt(req, "button", 0, 2) : 0;
        engine.input().queueMouse(button, phase, p);
        (void)a;
    });
    d.addCommand("scroll", [&engine](const Json& req, Json& a) {
        const eng::Vec2 p = screenPoint(engine, req);
        // Either axis may be left out and then stays 0.
        const double dx = hasArg(req, "dx") ? argNumber(req, "dx", -100, 100) : 0;
        const double dy = hasArg(req, "dy") ? argNumber(req, "dy", -100, 100) : 0;
        engine.input().queueScroll({static_cast<float>(dx), static_cast<float>(dy)}, p);
        (void)a;
    });
    d.addCommand("joystick", [&engine](const Json& req, Json& a) {
        const auto x = static_cast<float>(argNumber(req, "x", -1, 1));
        const auto y = static_cast<float>(argNumber(req, "y", -1, 1));
        eng::Joystick* stick = shownJoystick(engine);
        if (!stick) throw DriverError("joystick: no on-screen joystick is shown");
        // Sets the stick directly, without a touch, so it needs no pointer position.
        stick->setExternal(x, y);
        (void)a;
    });
    d.addCommand("key", [&engine](const Json& req, Json& a) {
        const std::string key = argString(req, "key");
        // Only the length is checked here, 1 to 32 bytes, not whether such a key exists.
        if (key.empty() || key.size() > 32) throw DriverError("key: 'key' must be a key name");
        const eng::Phase phase = phaseArg(req);
        // phaseArg also takes move, which means nothing for a key.
        if (phase == eng::Phase::Move) throw DriverError("key: 'phase' must be down or up");
        engine.input().queueKey(key, phase);
        (void)a;
    });
    d.addCommand("drag", [&engine, runFrame, frameTime](const Json& req, Json& a) {
        // Reads one end of the drag. The array shape is checked before its elements are touched,
        // and both ends are read before anything is queued, so a bad "to" leaves no button held
        // down.
        auto point = [&](const char* field) {
            if (!req.contains(field) || !req[field].is_array() || req[field].size() != 2 ||
                !req[field][0].is_number() || !req[field][1].is_number())
                throw DriverError(std::string("drag: '") + field + "' must be [x, y] in 0..1");
            const double x = req[field][0].get<double>(), y = req[field][1].get<double>();
            if (x < 0 || x > 1 || y < 0 || y > 1)
                throw DriverError(std::string("drag: '") + field + "' must be in 0..1");
            return eng::Vec2(static_cast<float>(x * engine.input().screenWidth()),
                             static_cast<float>(y * engine.input().screenHeight()));
        };
        const eng::Vec2 from = point("from"), to = point("to");
        const double seconds = argNumber(req, "seconds", 0, 60);
        // Rounded to the nearest frame and at least one: 0.5 s at 1/60 s a frame gives 30 moves,
        // and 0 s gives a single jump to the end.
        const int frames = std::max(1, static_cast<int>(seconds / frameTime + 0.5));
        // The press and the release get a frame each besides the moves, so 30 moves take 32
        // frames.
        engine.input().queueMouse(0, eng::Phase::Down, from);
        runFrame();
        // Counts from 1 to frames, so the last move has t = 1 and lands on "to" before the release
        // there.
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            engine.input().queueMouse(0, eng::Phase::Move, from + (to - from) * t);
            runFrame();
        }
        engine.input().queueMouse(0, eng::Phase::Up, to);
        runFrame();
        timeFields(engine, a);
    });
    d.addCommand("state", [&d](const Json&, Json& a) { d.fillState(a); });
    d.addCommand("find", [&d](const Json& req, Json& a) {
        const std::string path = argString(req, "path");
        // Inactive objects are found too, and "active" in the answer tells them apart. Finding
        // nothing is an ok answer with exists false.
        eng::SceneObject* o = d.resolve(path, true);
        a["exists"] = o != nullptr;
        if (o) d.describe(*o, a);
    });
    d.addCommand("prefs", [&prefs](const Json&, Json& a) { a["prefs"] = prefs.dump(); });
    d.addCommand("log", [](const Json& req, Json& a) {
        // Without 'since' the log is asked for from 0.
        const uint64_t since =
            hasArg(req, "since") ? static_cast<uint64_t>(argInt(req, "since", 0, 2'000'000'000)) : 0;
        Json lines = Json::array();
        for (const auto& l : eng::log::since(since))
            lines.push_back({{"seq", l.seq}, {"level", eng::log::levelName(l.level)}, {"text", l.text}});
        a["lines"] = lines;
    });
    // Only sets a flag, so this request is still answered before whoever polls quitRequested acts
    // on it.
    d.addCommand("quit", [&d](const Json&, Json&) { d.requestQuit(); });

    d.addState([&engine](Json& s) {
        timeFields(engine, s);
        // Where the pointer is (0..1 of the screen) and whether it is held: a test driving
        // a real mouse waits on this for its events to arrive.
        const eng::Input& in = engine.input();
        // max(1, ...) avoids dividing by zero while the screen has no size.
        s["pointer"] = {{"x", in.pointerPosition().x / std::max(1, in.screenWidth())},
                        {"y", in.pointerPosition().y / std::max(1, in.screenHeight())},
                        {"held", in.pointerHeld()}};
        s["timeScale"] = engine.time().timeScale;
        Json scenes = Json::array();
        for (const auto& sc : engine.scenes().loaded())
            scenes.push_back(sc->name());
        s["scenes"] = scenes;
        // Null when no scene is active.
        s["activeScene"] = engine.scenes().active() ? Json(engine.scenes().active()->name()) : Json();
    });
    d.addPredicate("scene", [&engine](const Json& v) {
        if (!v.is_string()) throw DriverError("until: 'scene' must be a scene name");
        // A scene that is known but not yet loaded does not satisfy the predicate.
        const eng::Scene* s = engine.scenes().find(v.get<std::string>());
        return s && s->isLoaded();
    });
    d.addPredicate("path", [&d](const Json& v) {
        // The value is the pair built by Driver::holds, not the bare path, so both keys are there
        // to be read.
        if (!v["path"].is_string()) throw DriverError("until: 'path' must be a string");
        const eng::SceneObject* o = d.resolve(v["path"].get<std::string>());
        const bool wantActive = v["active"].is_boolean() ? v["active"].get<bool>() : true;
        // Waiting for "active": false is met both when nothing is found and when the object found
        // is inactive, so an object that was destroyed counts as gone too.
        return wantActive ? o != nullptr : (o == nullptr || !o->activeInHierarchy());
    });
    // Offers the root objects of the loaded scenes, scene by scene, which also sets the order in
    // which resolve tries them.
    d.addRoots([&engine](std::vector<eng::SceneObject*>& roots) {
        for (const auto& sc : engine.scenes().loaded())
            for (size_t i = 0; i < sc->rootCount(); ++i)
                roots.push_back(sc->root(i));
    });
}

} // namespace app
