// The slap scene's screen-space UI: the hit button and the power meter.
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "modes/slappaper/slap_paper_scene.h"
#include "modes/slappaper/slap_paper_ui_controller.h"

namespace SlapPaper {

namespace {

using eng::Color;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
const Vec2 kHitAnchor{0.5f, 0.17f};
// The hit button and the meter sit in almost the same spot near the bottom of the screen, so the
// two groups are meant to be shown in turn, not together.
const Vec2 kHitSize{700, 250};
const Vec2 kMeterAnchor{0.5f, 0.2f};
const Vec2 kMeterSize{960, 620};
constexpr float kDialDiameter = 720;
// The dial's radius is 360, so its top reaches 110 + 360 = 470 of the meter's 620 units and leaves
// 150 for the title. The bands fill only the upper half of the circle, so the part that hangs
// below the panel stays empty.
constexpr float kDialCentreY = 110; // above the meter's bottom edge
// The needle turns about a point 15 units from its lower end, so it reaches 315 from the centre:
// past the inner disc's 216, short of the rim at 360.
constexpr float kNeedleLength = 330;
constexpr float kNeedleWidth = 30;
// Bands of the dial, outside in: half-width in degrees either side of upright.
struct Band {
    const char* name;
    float halfWidth;
    Color color;
};
// Widest first, since the sectors share one centre and a later one covers what lies under it. What
// stays visible is green within 20 degrees of upright, yellow from 20 to 58 and red from 58 to 90;
// the reverse order would leave only red.
const Band kBands[] = {{"BandWeak", 90, Color::rgb(0xe5483b)},
                       {"BandGood", 58, Color::rgb(0xf7c531)},
                       {"BandPow", 20, Color::rgb(0x3cc25a)}};
const Color kHitColor = Color::rgb(0xe8433a);
const Color kPanelColor = Color::rgb(0x1f2a56);

eng::SceneObject* element(eng::Scene& scene, eng::SceneObject* parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size) {
    eng::SceneObject* o = scene.create(name, parent);
    o->add<eng::RectTransform>()->place(anchor, position, size);
    return o;
}

// raycastTarget keeps the component's default here, so decoration that must not take presses has
// to clear it on the returned image.
eng::UIImage* image(eng::SceneObject* o, const eng::Sprite& sprite, const Color& color,
                    eng::ImageType type = eng::ImageType::Simple) {
    auto* img = o->add<eng::UIImage>();
    img->sprite = sprite;
    img->color = color;
    img->type = type;
    return img;
}

eng::Text* label(eng::SceneObject* o, const std::string& text, float size, const Color& color) {
    auto* t = o->add<eng::Text>(text, size);
    t->color = color;
    t->outlineWidth = 5;
    t->outlineColor = Color::rgb(0x000000, 0.85f);
    return t;
}

// Creation order is drawing order: bands, inner disc, label, needle, then hub, so the needle lies
// over the arc and the hub over the needle's root.
void buildDial(eng::Scene& scene, eng::SceneObject* meter, SlapPaper_UiController& ui) {
    eng::SceneObject* dial =
        element(scene, meter, "Dial", {0.5f, 0}, {0, kDialCentreY}, {kDialDiameter, kDialDiameter});
    // The centre pivot makes the 110-unit offset measure to the dial's middle, which is also the
    // point the needle turns about.
    dial->get<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    const eng::Sprite disc = eng::sprites::circle(256);
    for (const Band& b : kBands) {
        eng::SceneObject* band =
            element(scene, dial, b.name, {0.5f, 0.5f}, {0, 0}, {kDialDiameter, kDialDiameter});
        eng::UIImage* img = image(band, disc, b.color, eng::ImageType::Filled);
        img->fillMethod = eng::FillMethod::Radial360;
        img->fillOrigin = eng::FillOrigin::Top;
        img->fillClockwise = true;
        // The fill is a share of a full turn: the yellow band's 58 gives 116 / 360, about 0.32.
        // Swept clockwise and then turned back by 58, it runs from 58 degrees left of upright to
        // 58 right.
        img->fillAmount = 2 * b.halfWidth / 360;
        img->raycastTarget = false;
        // The sweep starts at the top and runs clockwise: turn it back by half its width.
        band->setLocalEuler({0, 0, b.halfWidth});
    }
    // The upper half of an inner disc in the panel's colour turns the bands into an arc.
    eng::SceneObject* inner =
        element(scene, dial, "DialInner", {0.5f, 0.5f}, {0, 0}, {kDialDiameter * 0.6f, kDialDiameter * 0.6f});
    // At 432 units across, this disc hides the bands up to 216 from the centre and leaves a ring
    // 144 wide.
    eng::UIImage* innerImage = image(inner, disc, kPanelColor, eng::ImageType::Filled);
    innerImage->fillMethod = eng::FillMethod::Radial360;
    innerImage->fillOrigin = eng::FillOrigin::Top;
    innerImage->fillAmount = 0.5f;
    innerImage->raycastTarget = false;
    inner->setLocalEuler({0, 0, 90});
    // 288 above the centre is the middle of that ring, halfway between 216 and 360.
    eng::SceneObject* pow =
        element(scene, dial, "PowLabel", {0.5f, 0.5f}, {0, kDialDiameter * 0.4f}, {200, 70});
    label(pow, "POW!", 54, Color::rgb(0xffffff));

    eng::SceneObject* rotator =
        element(scene, dial, "rotator", {0.5f, 0.5f}, {0, 0}, {kNeedleWidth, kNeedleLength});
    rotator->get<eng::RectTransform>()->pivot = {0.5f, kNeedleWidth * 0.5f / kNeedleLength};
    image(rotator, eng::sprites::roundedRect(14), Color::rgb(0xffffff), eng::ImageType::Sliced)
        ->raycastTarget = false;
    eng::SceneObject* tip = element(scene, rotator, "Tip", {0.5f, 1}, {0, 0}, {kNeedleWidth * 0.6f, 60});
    image(tip, eng::sprites::roundedRect(8), Color::rgb(0x1b1b22), eng::ImageType::Sliced)->raycastTarget =
        false;
    eng::SceneObject* hub = element(scene, dial, "Hub", {0.5f, 0.5f}, {0, 0}, {90, 90});
    image(hub, disc, Color::rgb(0xffffff))->raycastTarget = false;
    eng::SceneObject* hubInner = element(scene, hub, "HubInner", {0.5f, 0.5f}, {0, 0}, {52, 52});
    image(hubInner, disc, Color::rgb(0x1b1b22))->raycastTarget = false;
    ui.rotator = rotator;
}

} // namespace

eng::SceneObject* BuildUi(eng::Scene& scene) {
    eng::SceneObject* root = scene.create("SlapPaperCanvas");
    auto* canvas = root->add<eng::Canvas>();
    canvas->sortOrder = -1; // under the shell's screens
    root->add<eng::RectTransform>()->stretch();
    auto* ui = root->add<SlapPaper_UiController>();

    eng::SceneObject* hitGroup = element(scene, root, "groupTapToHit", kHitAnchor, {0, 0}, kHitSize);
    eng::SceneObject* hit = element(scene, hitGroup, "buttonGroupTapToHit", {0.5f, 0.5f}, {0, 0}, kHitSize);
    // The sprite already holds the fill and border colours, so the tint stays white.
    image(hit, eng::sprites::roundedRect(60, 10, kHitColor, Color::rgb(0x7a1410)), Color::rgb(0xffffff),
          eng::ImageType::Sliced);
    ui->buttonGroupTapToHit = hit->add<eng::Button>();
    label(element(scene, hit, "Label", {0.5f, 0.5f}, {0, 0}, kHitSize), "TAP TO HIT!", 96,
          Color::rgb(0xffffff));
    hitGroup->setActive(false);

    eng::SceneObject* meterGroup = element(scene, root, "groupMeter", kMeterAnchor, {0, 0}, kMeterSize);
    eng::SceneObject* meter =
        element(scene, meterGroup, "buttonGroupMeter", {0.5f, 0.5f}, {0, 0}, kMeterSize);
    image(meter, eng::sprites::roundedRect(56, 8, kPanelColor, Color::rgb(0xf7c531)), Color::rgb(0xffffff),
          eng::ImageType::Sliced);
    // The button is the whole panel, so a tap beside the dial stops the needle too.
    ui->buttonGroupMeter = meter->add<eng::Button>();
    buildDial(scene, meter, *ui);
    label(element(scene, meter, "Title", {0.5f, 1}, {0, -20}, {900, 110}), "TAP TO SLAP!", 80,
          Color::rgb(0xf7c531));
    meterGroup->setActive(false);

    ui->groupTapToHit = hitGroup;
    ui->groupMeter = meterGroup;
    return root;
}

} // namespace SlapPaper
