// Offscreen rendering on the surfaceless EGL context: what matters is on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "tools/demo/demo_scene.h"

using namespace eng;

namespace {

struct Rgb {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Rgb at(const Image& img, const Vec3& screen) {
    const int x = std::clamp(int(screen.x), 0, img.width - 1),
              y = std::clamp(int(screen.y), 0, img.height - 1);
    const uint8_t* p = img.pixel(x, y);
    return {float(p[0]), float(p[1]), float(p[2])};
}

::testing::AssertionResult near(const Rgb& got, const Color& want, float tolerance) {
    const Rgb w{want.r * 255, want.g * 255, want.b * 255};
    if (std::fabs(got.r - w.r) <= tolerance && std::fabs(got.g - w.g) <= tolerance &&
        std::fabs(got.b - w.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << w.r << ", " << w.g << ", " << w.b << ") within " << tolerance;
}

// What the shading should give a lit, upward-facing surface at a point: sun plus the
// sky ambient, then fog by depth in front of the camera.
Color litUp(const Color& base, const Lighting& l, const Vec3& point, const SceneObject& eye) {
    const float diffuse = std::max(0.0f, glm::dot(kUp, -glm::normalize(l.direction)));
    auto ch = [&](float b, float amb, float sun) { return b * (amb + sun * l.intensity * diffuse); };
    Color c{ch(base.r, l.ambientSky.r, l.color.r), ch(base.g, l.ambientSky.g, l.color.g),
            ch(base.b, l.ambientSky.b, l.color.b), 1};
    const float depth = glm::dot(point - eye.position(), eye.forward());
    const float f = clamp01(1 - (depth - l.fog.start) / (l.fog.end - l.fog.start));
    return {lerp(l.fog.color.r, clamp01(c.r), f), lerp(l.fog.color.g, clamp01(c.g), f),
            lerp(l.fog.color.b, clamp01(c.b), f), 1};
}

struct OffscreenTest : ::testing::Test {
    static constexpr int kW = 360, kH = 640;
    OffscreenPresenter presenter;
    Engine engine;
    RenderWorld world{engine};
    Scene* scene = nullptr;
    demo::Stage stage;
    DrawList2D overlay;

    void SetUp() override {
        if (!OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be created here; offscreen rendering is untested";
        const PresenterStatus s = presenter.open(kW, kH);
        ASSERT_TRUE(s.ok) << s.error;
        presenter.pumpEvents(engine.input());
        SceneRegistry::global().add("RenderStage", 0, [this](Scene& sc) { stage = demo::buildStage(sc); });
        scene = engine.scenes().loadImmediate("RenderStage");
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 20; ++i)
            engine.tick(1.0f / 60.0f); // the sparks fly for a third of a second
    }

    Image render(const DrawList2D* dl) {
        presenter.renderer()->render(*stage.camera, dl);
        return presenter.renderer()->readPixels();
    }
};

} // namespace

TEST_F(OffscreenTest, StageShowsSkyFloorBoxShadowLineAndOverlay) {
    const demo::OverlayRects rects = demo::buildOverlay(overlay, kW, kH);
    const Image img = render(&overlay);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    const Camera& cam = *stage.camera;

    // Sky: the top row lies between the horizon and zenith colours.
    const Rgb sky = at(img, {kW / 2.0f, 60, 0});
    const Color& lo = cam.skyHorizon;
    const Color& hi = cam.skyTop;
    EXPECT_GE(sky.b, std::min(lo.b, hi.b) * 255 - 3);
    EXPECT_LE(sky.r, std::max(lo.r, hi.r) * 255 + 3);
    EXPECT_GT(sky.b, sky.r) << "the sky should be blue";
    // ...and deepens upwards from the pale horizon above the back wall.
    const Vec3 wallTop = cam.worldToScreenPoint({0, 2, 19.5f});
    const Rgb low = at(img, wallTop - Vec3(0, 6, 0));
    EXPECT_LT(sky.r, low.r - 15) << "no gradient: top " << sky.r << " low " << low.r;

    // Floor: an open patch of sand, lit by the sun and ambient, fogged by distance.
    const Vec3 floorPoint{3.5f, 0, 0.5f};
    const Vec3 floorPx = cam.worldToScreenPoint(floorPoint);
    ASSERT_GT(floorPx.z, 0);
    EXPECT_TRUE(
        near(at(img, floorPx), litUp(demo::kSand, world.effectiveLighting(), floorPoint, *cam.object()), 6));

    // The red box at its projected centre.
    const Rgb box = at(img, cam.worldToScreenPoint(stage.redBox->object()->position()));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, box.r * 0.45f);
    EXPECT_LT(box.b, box.r * 0.45f);

    // The floating ball's blob shadow: the ground right under it is darker than beside it.
    const Vec3 ball = stage.floatingBall->object()->position();
    const Rgb under = at(img, cam.worldToScreenPoint({ball.x, 0, ball.z}));
    const Rgb beside = at(img, cam.worldToScreenPoint({ball.x + 1.8f, 0, ball.z}));
    EXPECT_LT(under.luma(), beside.luma() - 20) << "under " << under.luma() << " beside " << beside.luma();

    // The white start line on the sand.
    const Rgb line = at(img, cam.worldToScreenPoint({2.5f, 0.03f, 0.2f}));
    EXPECT_GT(std::min({line.r, line.g, line.b}), 215);

    // The overlay's opaque button, drawn over the scene in its own colour.
    const Vec2 c = (rects.buttonMin + rects.buttonMax) * 0.5f;
    EXPECT_TRUE(near(at(img, {c.x, c.y, 0}), demo::kGreen, 2));
    const Rgb panel = at(img, {rects.panelMin.x + 4, rects.panelMin.y + 4, 0});
    EXPECT_TRUE(near(panel, demo::kNavy, 2));
}

TEST_F(OffscreenTest, SparksAreDrawnAndSkyGivesWayToClearColour) {
    const Image withSparks = render(nullptr);
    EXPECT_GT(presenter.renderer()->stats().particles, 0);
    stage.sparks->object()->setActive(false);
    const Image without = render(nullptr);
    // Over the box the sparks brighten pixels; without them nothing else changed.
    const Vec3 p = stage.camera->worldToScreenPoint(stage.sparks->object()->position() + Vec3(0, 0.3f, 0));
    int brighter = 0;
    for (int dy = -20; dy <= 20; dy += 2)
        for (int dx = -20; dx <= 20; dx += 2)
            if (at(withSparks, p + Vec3(dx, dy, 0)).luma() > at(without, p + Vec3(dx, dy, 0)).luma() + 10)
                ++brighter;
    EXPECT_GT(brighter, 3);

    stage.camera->clear = CameraClear::Color;
    stage.camera->clearColor = Color::rgb(0x10204a);
    const Image night = render(nullptr);
    EXPECT_TRUE(near(at(night, {kW / 2.0f, 2, 0}), stage.camera->clearColor, 2));
}

TEST_F(OffscreenTest, ScreenshotWritesAPngOfTheFrame) {
    demo::buildOverlay(overlay, kW, kH);
    render(&overlay);
    const std::filesystem::path path = std::filesystem::path(QUORREL_BINARY_DIR) / "render_stage.png";
    std::filesystem::remove(path);
    const ScreenshotResult r = presenter.screenshot(path.string());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.width, kW);
    EXPECT_EQ(r.height, kH);
    ASSERT_TRUE(std::filesystem::exists(path));
    // A PNG starts with its signature.
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');

    const ScreenshotResult bad = presenter.screenshot("/nonexistent-folder/x.png");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.empty());
}

TEST_F(OffscreenTest, ObjectsOutsideTheViewAreCulledAndDisabledOnesLeave) {
    render(nullptr);
    const RenderStats before = presenter.renderer()->stats();
    EXPECT_GT(before.meshes, 5);
    // Floor, box, ball, pillar, cone, pill and the wall's blocks (one shared mesh in two
    // colours): one instanced draw per mesh.
    EXPECT_EQ(before.meshBatches, 7);
    stage.redBox->object()->setPosition({0, 0.6f, -30}); // behind the camera
    render(nullptr);
    EXPECT_EQ(presenter.renderer()->stats().culled, before.culled + 1);
    stage.redBox->setEnabled(false);
    render(nullptr);
    EXPECT_EQ(presenter.renderer()->stats().culled, before.culled);
}

// Leaving out what opaque overlay quads cover changes no pixel: an opaque panel over part of
// the view (a translucent layer and a textured one under it, a round one over it), and one
// over all of it, where the 3D view is not drawn at all; objects only behind the panel are
// not drawn either.
TEST_F(OffscreenTest, LeavingOutWhatOpaqueQuadsCoverChangesNoPixel) {
    auto ring = std::make_shared<Image>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = ring->pixel(x, y);
            const float d = std::hypot(x - 15.5f, y - 15.5f);
            p[0] = uint8_t(40 + x * 6), p[1] = uint8_t(200 - y * 5), p[2] = 255;
            p[3] = uint8_t(std::clamp(16 - d, 0.0f, 1.0f) * 255);
        }
    auto solid = std::make_shared<Image>(8, 8);
    std::fill(solid->rgba.begin(), solid->rgba.end(), uint8_t(255));
    for (bool wholeScreen : {false, true}) {
        DrawList2D dl;
        const float bottom = wholeScreen ? float(kH) : kH * 0.6f;
        dl.addQuad({0, 0}, {float(kW), float(kH)}, {0, 0}, {1, 1},
                   packColor({0.2f, 0.9f, 0.3f, 0.1f})); // a tint
        dl.addQuad({30, 40}, {200, 300}, {0, 0}, {1, 1}, packColor({1, 1, 1, 1}), ring.get());
        dl.addQuad({0, 0}, {float(kW), bottom}, {0, 0}, {1, 1}, packColor({0.1f, 0.15f, 0.4f, 1}),
                   solid.get());
        dl.addQuad({40, 60}, {180, 200}, {0, 0}, {1, 1}, packColor({1, 0.8f, 0.2f, 0.7f}), ring.get());
        dl.addQuad({60.5f, 250.5f}, {300.25f, 330.75f}, {0, 0}, {1, 1}, packColor({1, 0, 0, 1}));
        Renderer& r = *presenter.renderer();
        r.setSkipHidden(false);
        const Image full = render(&dl);
        const int culledInFull = r.stats().culled;
        r.setSkipHidden(true);
        const Image planned = render(&dl);
        EXPECT_EQ(full.rgba, planned.rgba) << (wholeScreen ? "covered view" : "half covered view");
        // What lies wholly behind the panel is not even sent.
        if (!wholeScreen) {
            EXPECT_GT(r.stats().culled, culledInFull);
        }
        EXPECT_EQ(r.stats().sceneSkipped, wholeScreen);
        EXPECT_EQ(r.stats().overlayCulled, wholeScreen ? 2 : 1); // the ring under the panel, and the tint
        EXPECT_EQ(r.stats().triangles == 0, wholeScreen);
    }
}

// An overlay that covers the whole target is drawn again only where it changed, and the
// frame is the very one a full draw gives, whatever changed.
TEST_F(OffscreenTest, ACoveringOverlayIsDrawnAgainOnlyWhereItChanged) {
    auto ring = std::make_shared<Image>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = ring->pixel(x, y);
            p[0] = uint8_t(40 + x * 6), p[1] = uint8_t(200 - y * 5), p[2] = 255;
            p[3] = uint8_t(std::clamp(16 - std::hypot(x - 15.5f, y - 15.5f), 0.0f, 1.0f) * 255);
        }
    auto base = [&](float ringX, uint32_t red) {
        DrawList2D dl;
        dl.addQuad({0, 0}, {float(kW), float(kH)}, {0, 0}, {1, 1}, packColor({0.1f, 0.15f, 0.4f, 1}));
        dl.addQuad({ringX, 40}, {ringX + 100, 140}, {0, 0}, {1, 1}, packColor({1, 1, 1, 0.8f}), ring.get());
        dl.addQuad({60.5f, 250.5f}, {200.25f, 330.75f}, {0, 0}, {1, 1}, red);
        // Translucent over both: a pixel blended twice would show.
        dl.addQuad({0, 0}, {float(kW), float(kH)}, {0, 0}, {1, 1}, packColor({0.9f, 0.9f, 0.2f, 0.2f}));
        return dl;
    };
    const uint32_t red = packColor({1, 0, 0, 1});
    const int64_t all = int64_t(kW) * kH;
    struct Case {
        const char* name;
        std::function<DrawList2D()> next; // the second frame's list
        int64_t minRedrawn, maxRedrawn;
    };
    const Case cases[] = {
        {"nothing changed", [&] { return base(30, red); }, 0, 0},
        {"a quad moved", [&] { return base(36, red); }, 1, all / 8},
        {"a colour changed",
         [&] {
             return base(30, packColor({0, 1, 0, 1}));
         },
         1, all / 8},
        {"the texture's pixels changed",
         [&] {
             ring->pixel(16, 16)[1] = 0;
             ++ring->version;
             return base(30, red);
         },
         1, all / 8},
        {"a quad more",
         [&] {
             DrawList2D dl = base(30, red);
             dl.addQuad({300, 600}, {340, 630}, {0, 0}, {1, 1}, red);
             return dl;
         },
         all, all},
    };
    Renderer& r = *presenter.renderer();
    for (const Case& c : cases) {
        r.setSkipHidden(true);
        const DrawList2D first = base(30, red);
        render(&first);
        EXPECT_EQ(r.stats().redrawnPixels, all) << c.name << ": the first covering frame is drawn whole";
        const DrawList2D second = c.next();
        const Image kept = render(&second);
        EXPECT_TRUE(r.stats().sceneSkipped) << c.name;
        EXPECT_GE(r.stats().redrawnPixels, c.minRedrawn) << c.name;
        EXPECT_LE(r.stats().redrawnPixels, c.maxRedrawn) << c.name;
        r.setSkipHidden(false);
        EXPECT_EQ(render(&second).rgba, kept.rgba) << c.name;
    }
}

// In the dark (no sun, a dim ambient) a point light lights the floor under it by the
// shading's falloff, leaves the floor beyond its range as it was, and leaves unlit
// surfaces alone; switched off, the frame is as before.
TEST_F(OffscreenTest, APointLightLightsThePoolUnderItAndNothingBeyondItsRange) {
    scene->findRoot("Sun")->setActive(false);
    Lighting& l = world.lighting();
    l.intensity = 0;
    l.ambientSky = l.ambientGround = Color::rgb(0x1a1a1a);
    const Camera& cam = *stage.camera;
    // The camera's screen is the input's; the frame may be smaller.
    const Vec2 scale = Vec2(kW, kH) / cam.screenSize();
    auto onImage = [&](const Vec3& p) {
        const Vec3 s = cam.worldToScreenPoint(p);
        return Vec3(s.x * scale.x, s.y * scale.y, s.z);
    };
    const Vec3 under{1.5f, 0, 0.5f}, far{-2.5f, 0, 9};
    const Image dark = render(nullptr);
    EXPECT_EQ(presenter.renderer()->stats().pointLights, 0);

    SceneObject* lamp = scene->create("Lamp");
    lamp->setPosition(under + Vec3(0, 1.5f, 0));
    auto* light = lamp->add<PointLight>();
    light->color = Color::rgb(0xffffff);
    light->range = 3;
    const Image lit = render(nullptr);
    EXPECT_EQ(presenter.renderer()->stats().pointLights, 1);

    // Straight below at 1.5 m of a 3 m reach: (1 - 0.25)^2 of the light, facing it fully.
    const float share = 0.75f * 0.75f;
    const Color ambient = l.ambientSky;
    const float depth = glm::dot(under - cam.object()->position(), cam.object()->forward());
    const float fog = clamp01(1 - (depth - l.fog.start) / (l.fog.end - l.fog.start));
    auto expect = [&](float base, float amb, float fogColour) {
        return lerp(fogColour, clamp01(base * (amb + share)), fog);
    };
    const Color want{expect(demo::kSand.r, ambient.r, l.fog.color.r),
                     expect(demo::kSand.g, ambient.g, l.fog.color.g),
                     expect(demo::kSand.b, ambient.b, l.fog.color.b), 1};
    EXPECT_TRUE(near(at(lit, onImage(under)), want, 5));
    EXPECT_GT(at(lit, onImage(under)).luma(), at(dark, onImage(under)).luma() + 80);
    EXPECT_NEAR(at(lit, onImage(far)).luma(), at(dark, onImage(far)).luma(), 1);

    // An unlit surface in the pool keeps its own colour.
    stage.floor->material->lit = false;
    const Image unlit = render(nullptr);
    EXPECT_TRUE(near(at(unlit, onImage(under)), demo::kSand, 3));
    stage.floor->material->lit = true;

    light->setEnabled(false);
    const Image off = render(nullptr);
    EXPECT_EQ(presenter.renderer()->stats().pointLights, 0);
    EXPECT_NEAR(at(off, onImage(under)).luma(), at(dark, onImage(under)).luma(), 1);
}
