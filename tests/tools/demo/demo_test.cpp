// The demo stage with its UI panel and name tags, rendered offscreen: what matters is on
// screen, and the panel's button and toggle work through the pointer.
#include <gtest/gtest.h>

#include "engine/render/presenter.h"
#include "tools/demo/demo_ui.h"

using namespace eng;

namespace {

// The engine is declared before the world and the UI because both are built on a reference to it.
// The stage and the panel stay empty until the scene callback in SetUp fills them.
struct DemoTest : ::testing::Test {
    static constexpr int kW = 540, kH = 960;
    OffscreenPresenter presenter;
    Engine engine;
    RenderWorld world{engine};
    UISystem ui{engine};
    demo::Stage stage;
    demo::Panel panel;

    void SetUp() override {
        // Skipping inside SetUp also keeps the test body from running, so no test touches a
        // presenter that was not opened.
        if (!OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be created here; offscreen rendering is untested";
        ASSERT_TRUE(presenter.open(kW, kH).ok);
        presenter.pumpEvents(engine.input());
        // The camera is looked up on each call, not captured now, because the stage is only built
        // when the scene loads below.
        ui.setViewProjection([this] { return stage.camera->viewProjection(); });
        SceneRegistry::global().add("DemoStage", 0, [this](Scene& s) {
            stage = demo::buildStage(s);
            demo::buildPanel(s, stage, panel);
        });
        engine.scenes().loadImmediate("DemoStage");
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(1.0 / 60.0);
    }
    Image render() {
        presenter.renderer()->render(world, *stage.camera, &ui.drawList());
        return presenter.renderer()->readPixels();
    }
    // The result is used directly as image coordinates by the pixel checks, so the UI and the
    // rendered picture must share one origin and scale.
    Rect screenRect(const SceneObject* o) const {
        const Vec4 r = ui.describe(*o).screenRect;
        return {r.x, r.y, r.z, r.w};
    }
    // Compares red, green and blue only, each within tol steps of 255; alpha is ignored.
    static bool close(const uint8_t* p, const Color& c, int tol) {
        return std::abs(p[0] - int(c.r * 255)) <= tol && std::abs(p[1] - int(c.g * 255)) <= tol &&
               std::abs(p[2] - int(c.b * 255)) <= tol;
    }
    void click(const SceneObject* o) {
        const Vec2 c = ui.describe(*o).center;
        // Down and Up are separated by a tick, so the UI sees the press in one frame and the
        // release in the next.
        engine.input().queueMouse(0, Phase::Move, c);
        engine.input().queueMouse(0, Phase::Down, c);
        frames(1);
        engine.input().queueMouse(0, Phase::Up, c);
        frames(1);
    }
};

} // namespace

TEST_F(DemoTest, TheStageThePanelItsTextAndTheNameTagsAreOnScreen) {
    const Image img = render();
    // Sky at the top, sand floor in the middle of the view.
    const uint8_t* sky = img.pixel(kW / 2, 4);
    EXPECT_GT(sky[2], sky[0]) << "the sky is blue";
    const uint8_t* floor = img.pixel(kW / 2, kH / 2);
    EXPECT_GT(floor[0], floor[2]) << "the floor is sand";

    // The button's colour fills the middle of its rect.
    const Rect button = screenRect(panel.button->object());
    // An almost empty rect would put the samples below on nearly the same pixel and prove nothing.
    ASSERT_GT(button.width, 10);
    const Vec2 c = button.center();
    int green = 0, samples = 0;
    // Samples the left part of the button, from 10% to about 35% of its width. The samples are
    // counted as they are taken, since rounding in the float steps can decide whether a last one
    // is included.
    for (float fx = 0.1f; fx < 0.35f; fx += 0.05f)
        for (float fy = 0.2f; fy < 0.8f; fy += 0.1f, ++samples)
            green += close(img.pixel(int(button.x + button.width * fx), int(button.y + button.height * fy)),
                           demo::kGreen, 12);
    EXPECT_GT(green, samples * 3 / 4) << "button at " << c.x << "," << c.y;

    // The rich-text title draws light pixels (yellow and green) inside its rect on the navy panel.
    const Rect title = screenRect(panel.title->object());
    // The thresholds are loose so that blended glyph edges may fail them while the solid parts of
    // the letters still count.
    int yellow = 0, greenText = 0;
    for (int y = int(title.y); y < int(title.y + title.height); ++y)
        for (int x = int(title.x); x < int(title.x + title.width); ++x) {
            const uint8_t* p = img.pixel(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] < 90) ++yellow;
            if (p[1] > 150 && p[0] < 110 && p[2] < 150) ++greenText;
        }
    EXPECT_GT(yellow, 50);
    EXPECT_GT(greenText, 30);

    // The player's name tag sits over the ball and is drawn in white.
    const Vec3 tag =
        stage.camera->worldToScreenPoint(stage.floatingBall->object()->position() + Vec3(0, 1.1f, 0));
    int white = 0;
    for (int y = int(tag.y) - 20; y < int(tag.y) + 20; ++y)
        for (int x = int(tag.x) - 40; x < int(tag.x) + 40; ++x) {
            // Clamping keeps reads inside the picture when the tag is near an edge; an edge pixel
            // may then count more than once.
            const uint8_t* p = img.pixel(std::clamp(x, 0, kW - 1), std::clamp(y, 0, kH - 1));
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
        }
    EXPECT_GT(white, 20);

    const std::string path = std::string(QUORREL_BINARY_DIR) + "/demo_stage.png";
    EXPECT_TRUE(writePng(img, path).ok);
}

TEST_F(DemoTest, TheButtonAndTheToggleAnswerThePointer) {
    // Taken before both clicks, so the last check shows that the ball is lower once the toggle is
    // off.
    const float before = stage.floatingBall->object()->position().y;
    click(panel.button->object());
    EXPECT_EQ(panel.clicks, 1);
    click(panel.toggle->object());
    EXPECT_FALSE(panel.toggle->isOn());
    EXPECT_LT(stage.floatingBall->object()->position().y, before);
}
