// quorrel-demo: the engine's look in one small stage (lit primitives, blob shadows, sparks,
// a line, name tags and a UI panel). Windowed by default; --offscreen --screenshot FILE
// renders a few frames without a window and writes a PNG.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/presenter.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tools/demo/demo_ui.h"

// Parses the options, builds the demo scene once, then runs the same frame function either 30
// times offscreen or until a quit is requested. The scene callback fills the stage and the panel
// by reference, and the load has to run it before the first frame, which dereferences the stage's
// camera. The exit code is 2 for bad arguments, 1 when the presenter cannot open or the screenshot
// fails, and 0 otherwise.
int main(int argc, char** argv) {
    bool offscreen = false;
    std::string shot;
    int width = 720, height = 1280;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--offscreen"))
            offscreen = true;
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            shot = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &width, &height) == 2 && width >= 64 && height >= 64) {
        } else {
            std::fprintf(stderr, "usage: quorrel-demo [--offscreen --screenshot FILE] [--size WxH]\n");
            return 2;
        }
    }

    eng::Engine engine;
    eng::RenderWorld world(engine);
    eng::UISystem ui(engine);
    // With no main camera the UI gets an identity matrix, so the callback has a valid matrix to
    // return.
    ui.setViewProjection([&world] {
        const eng::Camera* c = world.mainCamera();
        return c ? c->viewProjection() : eng::Mat4(1);
    });
    demo::Stage stage;
    demo::Panel panel;
    eng::SceneRegistry::global().add("Demo", 0, [&](eng::Scene& s) {
        stage = demo::buildStage(s);
        demo::buildPanel(s, stage, panel);
    });
    engine.scenes().loadImmediate("Demo");

    // Declared after the engine, the world and the UI, so it is destroyed before them.
    std::unique_ptr<eng::Presenter> presenter;
    if (offscreen)
        presenter = std::make_unique<eng::OffscreenPresenter>();
    else
        presenter =
            std::make_unique<eng::WindowPresenter>(eng::WindowPresenter::Options{.title = "quorrel-demo"});
    if (const eng::PresenterStatus s = presenter->open(width, height); !s.ok) {
        std::fprintf(stderr, "quorrel-demo: %s\n", s.error.c_str());
        return 1;
    }
    // The order matters: events reach the input before the tick that uses them, and drawing
    // follows the tick so it shows the new state. Each frame advances the engine by a fixed 1/60
    // s, whatever the real time.
    auto frame = [&] {
        presenter->pumpEvents(engine.input());
        engine.tick(1.0 / 60.0);
        presenter->renderer()->render(world, *stage.camera, &ui.drawList());
        presenter->present();
    };
    if (offscreen) {
        // 30 frames of 1/60 s give half a second of engine time, so the sparks have had time to
        // spread before the shot.
        for (int i = 0; i < 30; ++i)
            frame();
        if (shot.empty()) return 0;
        const eng::ScreenshotResult r = presenter->screenshot(shot);
        if (!r.ok) std::fprintf(stderr, "quorrel-demo: %s\n", r.error.c_str());
        return r.ok ? 0 : 1;
    }
    while (!presenter->quitRequested() && !engine.quitRequested())
        frame();
    return 0;
}
