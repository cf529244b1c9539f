#pragma once
// A whole game run hosted in-process on a fresh data folder, with a mode table of fixture
// modes: for scenario tests of the shell and its screens.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/host.h"
#include "data/tables/game_play_config.h"
#include "engine/core/scene.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/support/fixture_mode.h"

namespace testing_support {

struct ShellRunDef {
    // The mode table; empty: DefaultRows().
    std::vector<GamePlayConfig> rows;
    // Scenes to register as fixture modes; empty: every row's scene.
    std::vector<std::string> fixtureScenes;
    bool registerFixtures = true;
    // Scenes built differently in this run (a mode's Def for a test), by scene name.
    std::map<std::string, eng::SceneBuilder> sceneBuilders;
    // Preference integers written before the first frame ("no_menu", "back_to_main", ...).
    std::map<std::string, int> prefsInts;
    // Preference strings, written the same way.
    std::map<std::string, std::string> prefsStrings;
    // Written as settings.json into the fresh data folder (an object; null: none).
    eng::Json settings;
    uint64_t seed = 1;
    // The data folder to use as it is (a restart); empty: a fresh one named after the run.
    std::string dataDir;
    // Renders offscreen at this size (screenshots); headless otherwise.
    bool offscreen = false;
    int width = 540, height = 960;
};

// Red light and glass bridge free and ready, the candy at 2 badges, tug of war not ready.
std::vector<GamePlayConfig> DefaultRows();

class ShellRun {
  public:
    explicit ShellRun(const std::string& name, ShellRunDef def = {});
    ~ShellRun();

    app::Host& host() { return *host_; }
    const std::string& dataDir() const { return dataDir_; }
    eng::Engine& engine() { return host_->engine(); }
    Quorrel::GameManager& gm();
    FixtureMode::GameController* mode() { return FixtureMode::GameController::I(); }

    void frames(int n = 1);
    // Runs frames until p holds (checked before each frame); false after seconds of game
    // time (unscaled).
    bool until(const std::function<bool()>& p, double seconds);
    double now() { return engine().time().unscaledTime; }

    bool shown(const std::string& identifier) const;
    std::vector<std::string> layer(Orvane::UI::eUILayer layer) const;
    template <typename T> T* screen(const std::string& identifier) const {
        return dynamic_cast<T*>(Orvane::UI::CanvasManager::IsSpecificUIShown(identifier));
    }

    // A driver request (the same path scenario tools use).
    eng::Json request(const eng::Json& req);
    // Clicks a UI path through the driver; the answer's error when it failed.
    std::string click(const std::string& path);

    // Start-up finished, the first mode set up, its cover lifted.
    bool untilReady(double seconds = 10);
    // Ready, then taps to play.
    void play();

  private:
    std::unique_ptr<app::Host> host_;
    std::string dataDir_;
};

} // namespace testing_support
