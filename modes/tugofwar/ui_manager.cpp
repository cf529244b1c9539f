/*
 * Runs the power bar and the button that spends it. BuildPowerUi creates the widgets, hands them
 * to a UIManager and leaves them hidden; StartGame shows them with a full bar and StopGame hides
 * them again. In between, frames refill the bar and presses spend from it, both ending in Refresh,
 * which copies the bar's state to the widgets. Shown() gates both paths, so a hidden bar neither
 * refills nor pays for a boost.
 */
#include "modes/tugofwar/ui_manager.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/sprites.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"
#include "modes/tugofwar/game_controller.h"

namespace TugOfWar {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
const Vec2 kBarSize{760, 96};
constexpr float kBarInset = 12;
// From the bottom up, the button spans 190 to 400, the bar 430 to 526, and the label starts at
// 532; a change to one height or offset has to keep these apart.
constexpr float kBarY = 430; // above the bottom edge
const Vec2 kButtonSize{560, 210};
constexpr float kButtonY = 190;
const Color kFill = Color::rgb(0xffc21a);
const Color kFillTrack = Color::rgb(0x18203f, 0.85f);
const Color kButton = Color::rgb(0xe8433a);
const Color kButtonSpent = Color::rgb(0x8a8577);
const Color kOutline = Color::rgb(0x000000, 0.85f);

Kit::Place bottom(float y, Vec2 size) {
    return {.anchor = {0.5f, 0}, .position = {0, y}, .size = size};
}

} // namespace

void UIManager::onCreate() {
    // UsePowerButton must be set by the time this runs: an empty reference leaves the button
    // without a handler.
    if (eng::Button* b = UsePowerButton.get()) b->onClick.add([this] { OnClickButtonUsePower(); });
}

void UIManager::StartGame() {
    bar.percent = 100;
    taps_ = 0;
    if (eng::SceneObject* h = UIHolder.get()) h->setActive(true);
    Refresh();
}

void UIManager::StopGame() {
    if (eng::SceneObject* h = UIHolder.get()) h->setActive(false);
}

bool UIManager::Shown() const {
    const eng::SceneObject* h = UIHolder.get();
    return h && h->activeSelf();
}

void UIManager::OnClickButtonUsePower() {
    GameController* game = GameController::I();
    // TryUse stands last because it takes the cost: a press while hidden or without a controller
    // must not drain the bar.
    if (!Shown() || !game || !bar.TryUse(pull.tapCost)) return;
    ++taps_;
    game->BoostPlayer();
    Refresh();
}

void UIManager::onUpdate(float dt) {
    if (!Shown()) return;
    bar.Refill(dt, pull.refillPerSecond);
    Refresh();
}

void UIManager::Refresh() {
    // percent runs to 100 while fillAmount is a share: 90 left gives 0.9.
    if (eng::UIImage* fill = PowerFillImage.get()) fill->fillAmount = bar.percent / 100;
    if (eng::Text* text = PowerFillText.get()) text->text = fmt::format(kPercentFormat, bar.Shown());
    // A press below the cost does nothing: the button says so in grey and at rest size.
    const bool ready = bar.percent >= pull.tapCost;
    if (eng::UIImage* face = buttonFace.get()) face->color = ready ? kButton : kButtonSpent;
}

UIManager* BuildPowerUi(eng::Scene& scene, const PullDef& pull) {
    eng::SceneObject* root = Quorrel::kit::BuildModeCanvas(scene, "TugOfWarCanvas", true);
    // The component sits on the root, not on the holder, so hiding the holder does not switch off
    // the UIManager itself.
    auto* ui = root->add<UIManager>();
    ui->pull = pull;
    eng::SceneObject* holder = Kit::Group(root, "UIHolder", bottom(0, {1080, 620}));

    Kit::Image(holder, "PowerBar", bottom(kBarY, kBarSize),
               eng::sprites::roundedRect(40, 6, kFillTrack, Color::rgb(0xffffff)));
    // Inset by 12 on each side, 736 x 72 inside the 760 x 96 track, which leaves the track visible
    // as a frame.
    eng::UIImage* fill =
        Kit::Image(holder, "PowerFillImage",
                   bottom(kBarY + kBarInset, {kBarSize.x - 2 * kBarInset, kBarSize.y - 2 * kBarInset}),
                   eng::Sprite{}, kFill);
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOrigin::Left;
    fill->raycastTarget = false;
    eng::SceneObject* text = Kit::Label(holder, "PowerFillText", bottom(kBarY, kBarSize), "100%", 60,
                                        Color::rgb(0xffffff), 5, kOutline);
    Kit::Label(holder, "PowerLabel", bottom(kBarY + kBarSize.y + 6, {700, 70}), "POWER", 48,
               Color::rgb(0xffffff), 5, kOutline);

    eng::UIImage* face =
        Kit::Image(holder, "UsePowerButton", bottom(kButtonY, kButtonSize),
                   eng::sprites::roundedRect(60, 10, Color::rgb(0xffffff), Color::rgb(0x7a1410)), kButton);
    ui->UsePowerButton = face->object()->add<eng::Button>();
    Kit::Label(face->object(), "Label", Kit::At(0, 0, kButtonSize.x, kButtonSize.y), "PULL!", 104,
               Color::rgb(0xffffff), 6, kOutline);

    ui->UIHolder = holder;
    ui->PowerFillImage = fill;
    ui->PowerFillText = text->get<eng::Text>();
    ui->buttonFace = face;
    holder->setActive(false);
    return ui;
}

} // namespace TugOfWar
