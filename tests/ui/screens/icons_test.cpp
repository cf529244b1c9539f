// Every game icon drawn on a phone-sized sheet with the CPU rasteriser, saved as a PNG
// (ui_icons.png in the build folder) for a person to look at; a few pixels are checked so
// a broken drawing fails.
#include <string>

#include "engine/render/presenter.h"
#include "engine/ui/soft_raster.h"
#include "engine/ui/ui_fixture.h"
#include "ui/screens/icons.h"

using namespace eng;
using Quorrel::GameIcon;

namespace {

using IconSheet = eng::test::UiFixture;

SceneObject* cell(SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = parent->createChild("Cell");
    o->add<RectTransform>()->place({0, 1}, at, size);
    return o;
}

} // namespace

TEST_F(IconSheet, EveryIconReadsAtPhoneSize) {
    engine.input().setScreenSize(540, 960);
    SceneObject* root = canvas("Canvas");
    root->add<UIImage>()->color = Color::rgb(0x34506B);
    for (int i = 0; i < static_cast<int>(GameIcon::Count); ++i) {
        const auto icon = static_cast<GameIcon>(i);
        SceneObject* c = cell(root, {40.0f + (i % 4) * 260.0f, -150.0f - (i / 4) * 260.0f}, {220, 220});
        UIImage* back = c->add<UIImage>();
        back->sprite = sprites::roundedRect(36);
        back->type = ImageType::Sliced;
        back->color = Color::rgb(0x2B3A67);
        SceneObject* image = c->createChild("Icon");
        image->add<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {150, 150});
        image->add<UIImage>()->sprite = Quorrel::IconSprite(icon);
        SceneObject* name = c->createChild("Name");
        name->add<RectTransform>()->place({0.5f, 0.5f}, {0, -95}, {220, 40});
        name->add<Text>(Quorrel::IconName(icon), 30);
    }
    frame();
    Image target(540, 960);
    test::rasterise(ui.drawList(), target);
    ASSERT_TRUE(writePng(target, std::string(QUORREL_BINARY_DIR) + "/ui_icons.png").ok);
    // The centre of the first cell (the coin) is gold.
    const uint8_t* g = target.pixel(75, 130);
    EXPECT_GT(g[0], 200);
    EXPECT_GT(g[1], 140);
    EXPECT_LT(g[2], 120);
}
