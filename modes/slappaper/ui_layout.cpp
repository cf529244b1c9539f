// The slap scene's screen-space UI: the hit button and the power meter.
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"
#include "modes/slappaper/slappaper_mode.h"
#include "modes/slappaper/ui_controller.h"

namespace SlapPaper {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
const Vec2 kHitAnchor{0.5f, 0.17f};
const Vec2 kHitSize{700, 250};
const Vec2 kMeterAnchor{0.5f, 0.2f};
const Vec2 kMeterSize{960, 620};
// Half of this, 360, is the arc's outer radius; the inner disc is 0.6 of it, so the coloured ring
// runs from 216 to 360.
constexpr float kDialDiameter = 720;
constexpr float kDialCentreY = 110; // above the meter's bottom edge
constexpr float kNeedleLength = 330;
// Half the width also sets how far the turning point lies from the needle's lower end.
constexpr float kNeedleWidth = 30;
// Bands of the dial, outside in: half-width in degrees either side of upright.
struct Band {
    const char* name;
    float halfWidth;
    Color color;
};
// The order matters because the sectors overlap and later ones are drawn on top. At 30 degrees,
// for example, red and yellow both lie there and yellow shows. With the default swing of 84 the
// needle turns back 6 degrees before the red band ends.
const Band kBands[] = {{"BandWeak", 90, Color::rgb(0xe5483b)},
                       {"BandGood", 58, Color::rgb(0xf7c531)},
                       {"BandPow", 20, Color::rgb(0x3cc25a)}};
const Color kHitColor = Color::rgb(0xe8433a);
const Color kPanelColor = Color::rgb(0x1f2a56);
const Color kOutline = Color::rgb(0x000000, 0.85f);

Kit::Place at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {.anchor = anchor, .position = position, .size = size};
}

// A still image of the sprite (presses pass through it).
eng::UIImage* still(eng::SceneObject* parent, const std::string& name, const Kit::Place& place,
                    const eng::Sprite& sprite, const Color& color) {
    // The bands, needle and hub are made through here, so they don't take the press meant for the
    // meter's button beneath them.
    eng::UIImage* img = Kit::Image(parent, name, place, sprite, color);
    img->raycastTarget = false;
    return img;
}

// A disc filled radially from the top, clockwise, over that share of the turn.
eng::UIImage* sector(eng::SceneObject* parent, const std::string& name, float diameter, float share,
                     const Color& color) {
    // The share runs from 0 to 1, and the sector is centred on its parent. It starts at upright,
    // so a caller that wants it symmetrical must turn it back by half its sweep.
    eng::UIImage* img =
        still(parent, name, at({0.5f, 0.5f}, {0, 0}, {diameter, diameter}), eng::sprites::circle(256), color);
    // The fill settings below count only for this image type.
    img->type = eng::ImageType::Filled;
    img->fillMethod = eng::FillMethod::Radial360;
    img->fillOrigin = eng::FillOrigin::Top;
    img->fillClockwise = true;
    img->fillAmount = share;
    return img;
}

// Fills in the controller's needle reference as well as building the picture, so the controller
// must exist before this is called.
void buildDial(eng::SceneObject* meter, SlapPaper_UiController& ui) {
    eng::SceneObject* dial =
        Kit::Group(meter, "Dial", at({0.5f, 0}, {0, kDialCentreY}, {kDialDiameter, kDialDiameter}));
    dial->get<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    for (const Band& b : kBands) {
        // The sweep starts at the top and runs clockwise: turn it back by half its width.
        sector(dial, b.name, kDialDiameter, 2 * b.halfWidth / 360, b.color)
            ->object()
            ->setLocalEuler({0, 0, b.halfWidth});
    }
    // The upper half of an inner disc in the panel's colour turns the bands into an arc.
    sector(dial, "DialInner", kDialDiameter * 0.6f, 0.5f, kPanelColor)->object()->setLocalEuler({0, 0, 90});
    // The inner disc above fills half a turn clockwise, which is the right half; its turn of 90
    // degrees brings that to the top. The label is 720 * 0.4 = 288 above the centre, midway across
    // the ring.
    Kit::Label(dial, "PowLabel", at({0.5f, 0.5f}, {0, kDialDiameter * 0.4f}, {200, 70}), "POW!", 54,
               Color::rgb(0xffffff), 5, kOutline);

    eng::SceneObject* rotator =
        still(dial, "rotator", at({0.5f, 0.5f}, {0, 0}, {kNeedleWidth, kNeedleLength}),
              eng::sprites::roundedRect(14), Color::rgb(0xffffff))
            ->object();
    // 15 / 330 puts the pivot about 4.5% up the needle, at the middle of its rounded end. A centre
    // pivot would make it spin like a propeller.
    rotator->get<eng::RectTransform>()->pivot = {0.5f, kNeedleWidth * 0.5f / kNeedleLength};
    still(rotator, "Tip", at({0.5f, 1}, {0, 0}, {kNeedleWidth * 0.6f, 60}), eng::sprites::roundedRect(8),
          Color::rgb(0x1b1b22));
    const eng::Sprite disc = eng::sprites::circle(256);
    // Made after the needle so that it covers the end at the pivot: the hub's radius is 45, and
    // the needle reaches only 15 past the centre.
    eng::SceneObject* hub =
        still(dial, "Hub", at({0.5f, 0.5f}, {0, 0}, {90, 90}), disc, Color::rgb(0xffffff))->object();
    still(hub, "HubInner", at({0.5f, 0.5f}, {0, 0}, {52, 52}), disc, Color::rgb(0x1b1b22));
    ui.rotator = rotator;
}

} // namespace

eng::SceneObject* BuildUi(eng::Scene& scene, const Def& def) {
    eng::SceneObject* root = Quorrel::kit::BuildModeCanvas(scene, "SlapPaperCanvas", true);
    auto* ui = root->add<SlapPaper_UiController>();
    // The controller keeps its own copies, and its reset and its swing both read them, so they
    // must be set before either runs. A later change to the definition does not reach it.
    ui->needleLimit = def.needleLimit;
    ui->needleSwingTime = def.needleSwingTime;

    // The group is what the controller hides and scales for the throb; the button inside keeps its
    // own transform and moves with it.
    eng::SceneObject* hitGroup = Kit::Group(root, "groupTapToHit", at(kHitAnchor, {0, 0}, kHitSize));
    eng::SceneObject* hit = Kit::Image(hitGroup, "buttonGroupTapToHit", at({0.5f, 0.5f}, {0, 0}, kHitSize),
                                       eng::sprites::roundedRect(60, 10, kHitColor, Color::rgb(0x7a1410)))
                                ->object();
    ui->buttonGroupTapToHit = hit->add<eng::Button>();
    Kit::Label(hit, "Label", at({0.5f, 0.5f}, {0, 0}, kHitSize), "TAP TO HIT!", 96, Color::rgb(0xffffff), 5,
               kOutline);
    // Both groups start hidden. The controller shows this one when asked, and the meter once this
    // button is pressed.
    hitGroup->setActive(false);

    eng::SceneObject* meterGroup = Kit::Group(root, "groupMeter", at(kMeterAnchor, {0, 0}, kMeterSize));
    eng::SceneObject* meter = Kit::Image(meterGroup, "buttonGroupMeter", at({0.5f, 0.5f}, {0, 0}, kMeterSize),
                                         eng::sprites::roundedRect(56, 8, kPanelColor, Color::rgb(0xf7c531)))
                                  ->object();
    ui->buttonGroupMeter = meter->add<eng::Button>();
    buildDial(meter, *ui);
    Kit::Label(meter, "Title", at({0.5f, 1}, {0, -20}, {900, 110}), "TAP TO SLAP!", 80, Color::rgb(0xf7c531),
               5, kOutline);
    meterGroup->setActive(false);

    // The controller skips an empty group reference without a word, so a missed assignment here
    // shows up only as a button or meter that never appears.
    ui->groupTapToHit = hitGroup;
    ui->groupMeter = meterGroup;
    return root;
}

} // namespace SlapPaper
