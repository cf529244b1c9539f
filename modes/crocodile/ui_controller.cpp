/*
 * Builds the crocodile's screen in code and keeps its two numbers up to date. BuildUi makes the
 * canvas, puts a UiController on it, adds the two counters through chip and then the turn banner,
 * storing in the controller the parts that change later. The tooth and mark sprites are drawn from
 * signed distance shapes under names of their own.
 */
#include "modes/crocodile/ui_controller.h"

#include <string>

#include "engine/ui/sdf.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"

namespace CrocodileDentist {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
constexpr float kCountersTop = 230; // below the HUD's clock
const Vec2 kChip{250, 120};
constexpr float kChipGap = 40;
const Vec2 kBannerAnchor{0.5f, 0.72f};
const eng::Color kChipBack{0.02f, 0.04f, 0.12f, 0.62f};

// A white tooth: a rounded crown over two roots.
eng::Sprite toothSprite() {
    return eng::sdf::cachedSprite("crocodile-tooth", [] {
        constexpr int kSize = 96;
        auto img = eng::sdf::blankImage(kSize, kSize);
        eng::sdf::Painter p(*img);
        const eng::Color ink{1, 1, 1, 1};
        p.fill(
            [](Vec2 q) {
                // The roots mirror each other about x = 48, the middle of the image, and y runs
                // downward, so they end at 84, below the crown.
                const float crown = eng::sdf::roundBox(q, {48, 36}, {34, 26}, 20);
                const float rootL = eng::sdf::segment(q, {30, 56}, {26, 84}, 10);
                const float rootR = eng::sdf::segment(q, {66, 56}, {70, 84}, 10);
                // The smallest distance belongs to the nearest part, so taking it fills the three
                // shapes as one.
                return std::min({crown, rootL, rootR});
            },
            ink);
        return eng::Sprite{img};
    });
}

enum class Mark { Safe, Bad };

// The badge's mark: a check for the safe teeth, a cross for the bad ones (shape, not colour,
// tells them apart).
eng::Sprite markSprite(Mark mark) {
    // The two marks need different keys, or one could be handed out for the other.
    return eng::sdf::cachedSprite(mark == Mark::Safe ? "crocodile-mark-safe" : "crocodile-mark-bad", [mark] {
        constexpr int kSize = 64;
        auto img = eng::sdf::blankImage(kSize, kSize);
        eng::sdf::Painter p(*img);
        p.fill(
            [mark](Vec2 q) {
                // Both strokes of the check share the point (26, 48), which leaves no gap at its
                // corner.
                if (mark == Mark::Safe)
                    return eng::sdf::unite(eng::sdf::segment(q, {12, 34}, {26, 48}, 6),
                                           eng::sdf::segment(q, {26, 48}, {52, 18}, 6));
                return eng::sdf::unite(eng::sdf::segment(q, {16, 16}, {48, 48}, 6),
                                       eng::sdf::segment(q, {48, 16}, {16, 48}, 6));
            },
            {1, 1, 1, 1});
        return eng::Sprite{img};
    });
}

// A counter: the tooth, a badge on it with its mark, and the number.
eng::Text* chip(eng::SceneObject* row, const char* name, float x, Mark badge, const eng::Color& colour) {
    eng::SceneObject* c = Kit::Panel(row, name, Kit::At(x, 0, kChip.x, kChip.y), kChipBack, 55);
    // The counter is for reading, not pressing: its images are taken out of raycasts so that they
    // do not catch presses meant for what lies behind.
    if (auto* img = c->get<eng::UIImage>()) img->raycastTarget = false;
    Kit::Image(c, "Tooth", {.anchor = {0, 0.5f}, .position = {22, 0}, .size = {96, 96}}, toothSprite())
        ->raycastTarget = false;
    eng::SceneObject* mark =
        Kit::Panel(c, "Badge", {.anchor = {0, 0.5f}, .position = {78, -26}, .size = {56, 56}}, colour, 28);
    if (auto* img = mark->get<eng::UIImage>()) img->raycastTarget = false;
    Kit::Image(mark, "Icon", Kit::At(0, 0, 40, 40), markSprite(badge), Kit::Palette::White)->raycastTarget =
        false;
    eng::SceneObject* label =
        Kit::Label(c, "number", {.anchor = {1, 0.5f}, .position = {-26, 2}, .size = {110, 110}}, "0", 84,
                   Kit::Palette::White, 4, Kit::Palette::Night);
    // The caller keeps this text so that UpdateNumber can replace the "0" it starts with.
    return label->get<eng::Text>();
}

} // namespace

void UiController::UpdateNumber(int correctCount, int wrongCount) {
    // Each text is tested by itself, so a missing one does not stop the other's update.
    if (number1) number1->text = std::to_string(correctCount);
    if (number2) number2->text = std::to_string(wrongCount);
}

UiController* BuildUi(eng::Scene& scene, float popTime) {
    eng::SceneObject* canvas = Quorrel::kit::BuildModeCanvas(scene, "CrocodileCanvas", false);
    auto* ui = canvas->add<UiController>();
    ui->popTime = popTime;
    eng::SceneObject* row = Kit::Group(
        canvas, "Counters",
        {.anchor = {0.5f, 1}, .position = {0, -kCountersTop}, .size = {2 * kChip.x + kChipGap, kChip.y}});
    // Half of 250 + 40 puts the chip centres at -145 and 145. At 250 wide they span -270 to -20
    // and 20 to 270, which fills the 540 wide row and leaves the gap of 40 in the middle.
    const float dx = (kChip.x + kChipGap) * 0.5f;
    ui->number1 = chip(row, "SafeTeeth", -dx, Mark::Safe, Kit::Palette::Green);
    ui->number2 = chip(row, "BadTeeth", dx, Mark::Bad, Kit::Palette::Red);
    ui->imgTurn = Quorrel::kit::BuildTurnBanner(canvas, kBannerAnchor);
    return ui;
}

} // namespace CrocodileDentist
