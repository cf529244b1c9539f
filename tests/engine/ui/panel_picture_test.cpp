// Draws a sample popup with the CPU rasteriser and saves it as a PNG (ui_panel.png in the
// build folder) for a person to look at; checks a few pixels so a broken pipeline fails.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "soft_raster.h"
#include "ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

namespace {

using PanelPicture = UiFixture;

// Positions and sizes are canvas units with y up, so a negative y offset moves an element down
// from its anchor.
SceneObject* element(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = parent->createChild(name);
    o->add<RectTransform>()->place(anchor, pos, size);
    return o;
}

// The colour multiplies the sprite's texels, so white shows a sprite in its own colours. The image
// is returned so that callers can set the fill fields afterwards.
UIImage* image(SceneObject* o, const Sprite& s, Color c, ImageType type = ImageType::Simple) {
    auto* im = o->add<UIImage>();
    im->sprite = s;
    im->color = c;
    im->type = type;
    return im;
}

// The label is anchored to the middle of its parent, so pos is an offset from the parent's centre,
// not from an edge.
Text* label(SceneObject* parent, const char* name, std::string text, float size, Vec2 pos, Vec2 box) {
    SceneObject* o = element(parent, name, {0.5f, 0.5f}, pos, box);
    auto* t = o->add<Text>(std::move(text), size);
    return t;
}

} // namespace

TEST_F(PanelPicture, ASamplePopupLooksFinished) {
    // Replaces the fixture's 1080x1920. Both sides shrink to 2/3, so the canvas is still 1080 x
    // 1920 units and one unit is 2/3 of a pixel.
    engine.input().setScreenSize(720, 1280);
    SceneObject* root = canvas("Canvas");
    // Created before the shadow and the panel because earlier siblings have to draw first. Drawn
    // over the panel, the dim would pull its red from 244 down to about 100 and fail the check at
    // the end.
    SceneObject* dim = root->createChild("Dim");
    dim->add<RectTransform>()->stretch();
    dim->add<UIImage>()->color = {0.02f, 0.03f, 0.08f, 0.6f};

    SceneObject* shadow = element(root, "Shadow", {0.5f, 0.5f}, {0, -16}, {900, 1200});
    image(shadow, sprites::softShadow(48, 40), {1, 1, 1, 1}, ImageType::Sliced);
    SceneObject* panel = element(root, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 1160});
    image(panel, sprites::roundedRect(48, 8, Color::rgb(0xFFFFFF), Color::rgb(0x2B3A67)),
          Color::rgb(0xF4F1EA), ImageType::Sliced);

    SceneObject* header = element(panel, "Header", {0.5f, 1}, {0, -90}, {760, 130});
    image(header, sprites::roundedRect(40), Color::rgb(0x2F7DE1), ImageType::Sliced);
    Text* title = label(header, "Title", "LEVEL 5", 84, {0, 0}, {760, 130});
    title->outlineWidth = 4;
    title->outlineColor = Color::rgb(0x123066);

    SceneObject* close = element(panel, "Close", {1, 1}, {-10, -10}, {110, 110});
    image(close, sprites::circle(128), Color::rgb(0xE8384F));
    image(element(close, "Star", {0.5f, 0.5f}, {0, 0}, {64, 64}), sprites::star(128), {1, 1, 1, 1});

    // Counts in large numbers beside their marks.
    image(element(panel, "Coin", {0.5f, 1}, {-200, -250}, {120, 120}), sprites::circle(128),
          Color::rgb(0xFFC21A));
    Text* coins = label(panel, "Coins", "1,250", 100, {60, 330}, {400, 130});
    coins->color = Color::rgb(0x2B3A67);
    image(element(panel, "Badge", {0.5f, 1}, {-200, -370}, {120, 120}), sprites::star(128),
          Color::rgb(0xFFC21A));
    Text* badges = label(panel, "Badges", "x3", 100, {60, 210}, {400, 130});
    badges->color = Color::rgb(0x2B3A67);

    Text* rich = label(panel, "Rich",
                       "Collect <color=yellow>6</color> more <color=#E8384F>Badge</color>\nto unlock this "
                       "<color=green>game!</color>",
                       44, {0, 80}, {780, 130});
    rich->color = Color::rgb(0x2B3A67);
    rich->outlineWidth = 0;

    // A progress bar and a countdown ring.
    SceneObject* bar = element(panel, "Bar", {0.5f, 0.5f}, {-110, -50}, {560, 56});
    image(bar, sprites::roundedRect(28), Color::rgb(0xD5D0C4), ImageType::Sliced);
    // Same sprite shape and size as the bar behind it, so the filled part lies exactly on the
    // track. The amount of 0.4 agrees with the 4/10 label.
    SceneObject* fillObj = element(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {560, 56});
    UIImage* fill = image(fillObj, sprites::roundedRect(28), Color::rgb(0xFFC21A), ImageType::Filled);
    fill->fillAmount = 0.4f;
    fill->slicedFill = true;
    label(bar, "Progress", "4/10", 40, {0, 0}, {560, 56})->outlineWidth = 3;
    SceneObject* ringObj = element(panel, "Ring", {0.5f, 0.5f}, {290, -50}, {150, 150});
    image(ringObj, sprites::ring(256, 28), Color::rgb(0xD5D0C4));
    // A child of the grey ring with the same sprite and size, so the grey shows only in the 0.3 of
    // the turn that the fill leaves open.
    UIImage* ring = image(element(ringObj, "Fill", {0.5f, 0.5f}, {0, 0}, {150, 150}), sprites::ring(256, 28),
                          Color::rgb(0xE8384F), ImageType::Filled);
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::Top;
    ring->fillAmount = 0.7f;
    Text* count = label(ringObj, "Count", "4", 80, {0, 0}, {150, 150});
    count->color = Color::rgb(0x2B3A67);

    // The drawn shapes in a row of cells.
    const Sprite row[] = {sprites::star(128), sprites::circle(128), sprites::ring(128, 16),
                          sprites::roundedRect(12)};
    // Ten cells of 68 units at steps of 75.6 leave gaps of 7.6 and run from -374 to about 374,
    // inside the panel's half width of 430. The four shapes repeat, so the last cell, i = 9, shows
    // row[1], the circle.
    for (int i = 0; i < 10; ++i) {
        SceneObject* cell = element(panel, "Cell", {0.5f, 0.5f}, {-340 + i * 75.6f, -150}, {68, 68});
        image(cell, sprites::roundedRect(16), Color::rgb(0x2B3A67), ImageType::Sliced);
        // Only the rounded rectangle, at index 3, is sliced, which keeps its corners at their own
        // size; the other shapes are scaled whole.
        image(element(cell, "Shape", {0.5f, 0.5f}, {0, 0}, {50, 50}), row[i % 4], {1, 1, 1, 1},
              i % 4 == 3 ? ImageType::Sliced : ImageType::Simple);
    }

    // Big buttons: claim with the ad mark, and a plain one.
    SceneObject* claim = element(panel, "buttonClaim", {0.5f, 0}, {0, 220}, {640, 160});
    image(claim, sprites::roundedRect(44, 0), Color::rgb(0x35C35A), ImageType::Sliced);
    claim->add<Button>();
    image(element(claim, "Mark", {0, 0.5f}, {90, 0}, {104, 76}), sprites::roundedRect(14), {1, 1, 1, 1},
          ImageType::Sliced);
    Text* claimText = label(claim, "Text", "Claim x3", 72, {50, 0}, {480, 160});
    claimText->outlineWidth = 4;
    claimText->outlineColor = Color::rgb(0x1E7A36);
    SceneObject* no = element(panel, "NoThanksButton", {0.5f, 0}, {0, 90}, {420, 120});
    Text* noText = no->add<Text>("No thanks", 52);
    noText->color = Color::rgb(0x8A8577);

    // The tick has to come before the draw list is read, since it lays out and draws the elements
    // made above.
    frame();
    // Must match the screen size set at the top: the rasteriser crops to the target and does not
    // scale to fit it.
    Image target(720, 1280);
    // A sky-blue backdrop standing in for the scene.
    for (size_t i = 0; i < target.rgba.size(); i += 4) {
        target.rgba[i] = 120;
        target.rgba[i + 1] = 190;
        target.rgba[i + 2] = 235;
        // Starts opaque because alpha is blended as well: sa * 255 + 255 * (1 - sa) stays at about
        // 255, so the saved picture does not turn see-through.
        target.rgba[i + 3] = 255;
    }
    test::rasterise(ui.drawList(), target);
    const std::string path = std::string(QUORREL_BINARY_DIR) + "/ui_panel.png";
    // Written before the pixel checks, so the picture is there to look at even when one of them
    // fails. The last argument is the row length in bytes, four for each pixel.
    ASSERT_TRUE(
        stbi_write_png(path.c_str(), target.width, target.height, 4, target.rgba.data(), target.width * 4));

    // The claim button's body is green; the panel is light; the dimmed backdrop is dark.
    const Vec2 c = ui.describe(*claim).center;
    // 150 pixels are 225 units, still within the button's half width of 320. The button's green is
    // 195 against a red of 53, well over the margin of 60.
    const uint8_t* g = target.pixel(static_cast<int>(c.x + 150), static_cast<int>(c.y));
    EXPECT_GT(g[1], g[0] + 60);
    // This is 90 units below the panel's centre, in the gap between the bar, which ends at -78,
    // and the cells, which start at -116.
    const uint8_t* p = target.pixel(360, 700);
    EXPECT_GT(p[0], 200);
    // Outside the panel and its shadow. Blue becomes 0.08 * 0.6 * 255 + 235 * 0.4, about 106;
    // without the dim it would stay 235.
    const uint8_t* d = target.pixel(5, 5);
    EXPECT_LT(d[2], 120);
}
