// Frame cost of the UI: a home-menu-sized screen (a scrolling list of mode buttons with
// images, texts and icons) laid out, hit-tested and drawn each frame; and world-space name
// tags over fighters while the camera pulls back and closes in, so that every tag's text
// changes size on screen every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

// Canvas holds List, which masks and scrolls; List holds Content, which stacks the rows; each row
// is a button with an icon and a label.
void buildMenu(Scene& s, int rows) {
    SceneObject* root = s.create("Canvas");
    root->add<RectTransform>();
    root->add<Canvas>();
    SceneObject* view = root->createChild("List");
    view->add<RectTransform>()->stretch({0, 200}, {0, 300});
    view->add<UIImage>()->color = {0, 0, 0, 0.2f};
    view->add<RectMask>();
    auto* scroll = view->add<ScrollRect>();
    SceneObject* content = view->createChild("Content");
    auto* crt = content->add<RectTransform>();
    // Full width and pinned to the top edge of the view, with the pivot on that edge too, so added
    // rows extend the content downwards.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    // With rows 220 high, 12 of them come to 12 * 220 + 11 * 20 = 2860 and 60 come to 14380. Both
    // exceed the 1920 set as the screen height, so the list has rows to clip in either case.
    content->add<ListLayout>()->spacing = 20;
    scroll->content = crt;
    for (int i = 0; i < rows; ++i) {
        SceneObject* b = content->createChild("Mode");
        b->add<RectTransform>()->sizeDelta = {0, 220};
        auto* img = b->add<UIImage>();
        img->sprite = sprites::roundedRect(40);
        // Slicing keeps the rounded corners at their own size while the middle stretches to the
        // row.
        img->type = ImageType::Sliced;
        b->add<Button>();
        SceneObject* icon = b->createChild("Icon");
        icon->add<RectTransform>()->place({0, 0.5f}, {120, 0}, {140, 140});
        icon->add<UIImage>()->sprite = sprites::star(128);
        SceneObject* label = b->createChild("Name");
        label->add<RectTransform>()->stretch({240, 20}, {20, 20});
        // The number makes each label a different string, so one row's layout cannot stand in for
        // another's.
        label->add<Text>("Mode number " + std::to_string(i) + "\nWin: <color=yellow>3</color>", 56);
    }
}

void BM_UiFrame(benchmark::State& state) {
    Engine engine;
    UISystem ui(engine);
    engine.addSystem(&ui);
    engine.input().setScreenSize(1080, 1920);
    const int rows = static_cast<int>(state.range(0));
    // rows is captured by value because the registry is global and outlives this call.
    SceneRegistry::global().add("BenchUi", 1, [rows](Scene& s) { buildMenu(s, rows); });
    engine.scenes().loadImmediate("BenchUi");
    // The first frame after loading is left untimed, so one-off work done in it stays out of the
    // figure.
    engine.tick(1.0f / 60);
    for (auto _ : state) {
        engine.tick(1.0f / 60);
        benchmark::DoNotOptimize(ui.drawList().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
    // ui is declared after engine and so destroyed first; it is taken out of the engine while both
    // still exist.
    engine.removeSystem(&ui);
}
BENCHMARK(BM_UiFrame)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

// Layout alone, with no engine or scene: a tagged string with one forced line break, in a box 700
// wide and 300 high.
void BM_TextLayout(benchmark::State& state) {
    const Font& font = Font::defaultFont();
    TextLayout layout;
    TextStyle style;
    style.size = 48;
    const std::string text = "Collect <color=yellow>6</color> more <color=yellow>Badge</color>\nto unlock "
                             "this <color=yellow>game!</color>";
    for (auto _ : state) {
        layoutText(font, text, style, {700, 300}, layout);
        benchmark::DoNotOptimize(layout.quads.data());
    }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_WorldNameTags(benchmark::State& state) {
    Engine engine;
    UISystem ui(engine);
    engine.addSystem(&ui);
    engine.input().setScreenSize(720, 1280);
    float distance = 8; // m
    // distance is captured by reference, so the value set before each tick is the one the camera
    // uses.
    ui.setViewProjection([&distance] {
        // The eye sits above and behind the origin: at a distance of 8 it is at (0, 8, -6.4),
        // about 10.2 m from the point it looks at.
        return glm::perspective(glm::radians(68.0f), 720.0f / 1280.0f, 0.3f, 120.0f) *
               glm::lookAt(Vec3(0, distance, -distance * 0.8f), Vec3(0), Vec3(0, 1, 0));
    });
    const int tags = static_cast<int>(state.range(0));
    SceneRegistry::global().add("BenchWorldTags", 1, [tags](Scene& s) {
        for (int i = 0; i < tags; ++i) {
            SceneObject* root = s.create("Tag");
            // Four tags to a row, 2 m apart, using whole-number division for the row: i = 5 lands
            // at x = -1, z = 2.
            root->setPosition({static_cast<float>(i % 4) * 2 - 3, 2.2f, static_cast<float>(i / 4) * 2});
            // 130 canvas units make a metre, so the 300 by 150 canvas is about 2.3 m by 1.15 m in
            // the world.
            root->setLocalScale(Vec3(1 / 130.0f));
            root->add<Canvas>()->mode = CanvasMode::World;
            root->add<RectTransform>()->sizeDelta = {300, 150};
            SceneObject* name = root->createChild("NameTag");
            name->add<RectTransform>()->place({0.5f, 0}, {0, 24}, {300, 50});
            auto* text = name->add<Text>("Fighter " + std::to_string(i), 44);
            text->wrap = false;
            text->outlineWidth = 4;
        }
    });
    engine.scenes().loadImmediate("BenchWorldTags");
    int frame = 0;
    for (auto _ : state) {
        // Swings between 5 and 11 m, with a full cycle about every 126 frames (2 pi / 0.05), so a
        // long run averages over near and far views.
        distance = 8 + 3 * std::sin(static_cast<float>(frame++) * 0.05f);
        engine.tick(1.0f / 60);
        benchmark::DoNotOptimize(ui.drawList().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
    engine.removeSystem(&ui);
}
BENCHMARK(BM_WorldNameTags)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
