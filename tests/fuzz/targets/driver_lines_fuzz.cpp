// The automation driver's request lines over the engine's own commands: every line gets
// exactly one answer, a JSON object with "ok". Frames are capped per line so a fuzzer
// that finds "advance 3600" keeps its speed; a line over the cap fails like any error.
#include "app/driver.h"
#include "app/driver_engine.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr int kFramesPerLine = 40;

struct Game {
    eng::Engine engine;
    eng::Prefs prefs{":memory:"};
    app::Driver driver;
    int frames = 0;

    Game() {
        eng::SceneRegistry::global().add("FuzzScene", 1, [](eng::Scene& s) {
            eng::SceneObject* root = s.create("Root");
            root->createChild("Menu")->createChild("buttonPlay");
            root->createChild("Hidden")->setActive(false);
        });
        engine.scenes().loadImmediate("FuzzScene");
        prefs.setString("Save Game", R"({"_money": 5})");
        app::addEngineCommands(
            driver, engine, prefs,
            [this] {
                if (++frames > kFramesPerLine) throw app::DriverError("fuzz: frame cap");
                engine.tick(1.0 / 60.0);
            },
            1.0 / 60.0);
    }
};

} // namespace

QUORREL_FUZZ_TARGET(driver_lines) {
    fuzz::quietLog();
    static Game game;
    game.frames = 0;
    const std::string answer = game.driver.handle(fuzz::text(data, size));
    const std::optional<eng::Json> j = eng::parseJson(answer);
    FUZZ_CHECK(j && j->is_object() && j->contains("ok"));
    FUZZ_CHECK(answer.find('\n') == std::string::npos);
    return 0;
}
