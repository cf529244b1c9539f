/*
 * Runs the screen of the revolver game: it builds the chamber panel, opens it against a timer, and
 * passes on the picked chamber and presses of the shoot button. BuildSlots makes the whole tree
 * and leaves it inactive; Init switches it on and opens a round of choosing. From then on onUpdate
 * feeds the timer and OnChamberTapped takes the taps, and both end in choose, which closes the
 * round through open_ and calls onChoose.
 */
#include "modes/roulette/slots_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/ui/sdf.h"
#include "engine/ui/sprites.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"

namespace RussianRoulette {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
const Vec2 kPanelAnchor{0.5f, 0.34f};
// The face covers the middle of the timer's disc, so a band (800 - 700) / 2 = 50 wide is left as
// the visible ring. Holes a sixth of a turn apart at radius 215 are also 215 apart centre to
// centre, so at 190 wide they leave gaps of 25.
constexpr float kRing = 800, kFace = 700, kHole = 190, kBullet = 164, kHoleRadius = 215;
const Vec2 kShootAnchor{0.5f, 0.13f};
const Vec2 kShootSize{620, 210};
const Vec2 kBannerAnchor{0.5f, 0.72f};
constexpr float kTurnTop = 250; // "Turn" under the HUD's clock
const Color kFaceColour = Color::rgb(0x5a616e);
const Color kHoleColour = Color::rgb(0x15171b);
const Color kRingBack{0.02f, 0.04f, 0.12f, 0.7f};
const Color kShoot = Color::rgb(0xe8384f);
const Color kOutline = Color::rgb(0x000000, 0.85f);

// A cartridge seen from behind: a brass rim, its head, the primer.
eng::Sprite bulletSprite() {
    return eng::sdf::cachedSprite("roulette-bullet", [] {
        constexpr int kSize = 128;
        auto img = eng::sdf::blankImage(kSize, kSize);
        eng::sdf::Painter p(*img);
        const Vec2 c(kSize * 0.5f);
        p.fill([&](Vec2 q) { return eng::sdf::circle(q, c, 62); }, Palette::brass);
        p.fill([&](Vec2 q) { return eng::sdf::ring(q, c, 50, 5); }, Kit::Darker(Palette::brass, 0.75f));
        p.fill([&](Vec2 q) { return eng::sdf::circle(q, c, 20); }, Palette::copper);
        p.fill([&](Vec2 q) { return eng::sdf::circle(q, c - Vec2(6), 7); }, Color{1, 1, 1, 0.5f});
        return eng::Sprite{img};
    });
}

// The tutorial's pointer: a fat arrow pointing right (turned to point at the chamber).
eng::Sprite arrowSprite() {
    return eng::sdf::cachedSprite("roulette-arrow", [] {
        constexpr int kSize = 128;
        auto img = eng::sdf::blankImage(kSize, kSize);
        eng::sdf::Painter p(*img);
        const std::vector<Vec2> arrow{{16, 50}, {66, 50}, {66, 20}, {114, 64}, {66, 108}, {66, 78}, {16, 78}};
        // Taking 4 from the signed distance moves the edge out by 4 pixels, which fattens the
        // arrow and rounds its corners.
        p.fill([&](Vec2 q) { return eng::sdf::polygon(q, arrow) - 4; }, {1, 1, 1, 1});
        return eng::Sprite{img};
    });
}

// An image that lets taps through. The tutorial's arrow needs this: at the low end of its bob it
// reaches down to 365 - 75 = 290, while the first chamber's button reaches up to 215 + 82 = 297.
eng::UIImage* still(eng::SceneObject* parent, const std::string& name, const Kit::Place& place,
                    const eng::Sprite& sprite, const Color& colour) {
    eng::UIImage* img = Kit::Image(parent, name, place, sprite, colour);
    img->raycastTarget = false;
    return img;
}

void buildPanel(eng::SceneObject* canvas, SlotsController& ui) {
    eng::SceneObject* panel =
        Kit::Group(canvas, "canvasSlotGroup", {.anchor = kPanelAnchor, .size = {kRing, kRing + 200}});
    ui.canvasSlotGroup = panel->add<eng::CanvasGroup>();
    Kit::Label(panel, "Title", Kit::At(0, kRing * 0.5f + 70, 1000, 110), "CHOOSE A CHAMBER", 76,
               Kit::Palette::White, 5, kOutline);
    const eng::Sprite disc = eng::sprites::circle(256);
    still(panel, "RingBack", Kit::At(0, 0, kRing, kRing), disc, kRingBack);
    eng::UIImage* fill = still(panel, "countDown", Kit::At(0, 0, kRing, kRing), disc, Kit::Palette::Yellow);
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Radial360;
    fill->fillOrigin = eng::FillOrigin::Top;
    // With the fill anchored at the top and running anticlockwise, a falling amount opens the gap
    // clockwise from the top: at 0.75 the upper right quarter is empty.
    fill->fillClockwise = false;
    ui.countDown = fill;
    still(panel, "Face", Kit::At(0, 0, kFace, kFace), disc, kFaceColour);
    still(panel, "Pin", Kit::At(0, 0, 120, 120), disc, Kit::Darker(kFaceColour, 0.6f));
    eng::SceneObject* slots = Kit::Group(panel, "Slots", Kit::At(0, 0, kFace, kFace));
    for (int k = 0; k < kChambers; ++k) {
        // Chamber k at k sixths of a turn from the top, clockwise.
        const float a = glm::radians(60.0f * static_cast<float>(k));
        // Sine gives x and cosine gives y, which puts angle 0 at the top: chamber 0 lands at (0,
        // 215), chamber 1 at about (186, 107.5), chamber 3 at (0, -215).
        const Vec2 at{kHoleRadius * std::sin(a), kHoleRadius * std::cos(a)};
        still(panel, fmt::format("Hole{}", k), Kit::At(at.x, at.y, kHole, kHole), disc, kHoleColour);
        // The bullet is also the chamber's button. It starts fully transparent and shows once
        // chosen, so its raycast has to be on while it is still invisible.
        eng::UIImage* slot = Kit::Image(slots, fmt::format("imgSlot{}", k),
                                        Kit::At(at.x, at.y, kBullet, kBullet), bulletSprite(), {1, 1, 1, 0});
        slot->raycastTarget = true;
        auto* button = slot->object()->add<eng::Button>();
        eng::Ref<SlotsController> self = &ui;
        button->onClick.add([self, k] {
            if (self) self->OnChamberTapped(k);
        });
        ui.imgSlots[static_cast<size_t>(k)] = slot;
    }
    // The tutorial: an arrow bobbing at the first chamber and a line of text.
    eng::SceneObject* tutorial = Kit::Group(panel, "tutorial", Kit::At(0, 0, kRing, kRing));
    eng::SceneObject* arrow =
        still(tutorial, "Arrow", Kit::At(0, kHoleRadius + 190, 150, 150), arrowSprite(), Kit::Palette::Yellow)
            ->object();
    arrow->setLocalEuler({0, 0, -90}); // pointing down at the chamber
    eng::Ref<eng::RectTransform> rt = arrow->get<eng::RectTransform>();
    // The bob runs between y 405 and y 365, half a second each way, without end. It is keyed to
    // the arrow, so killing the controller's own tweens leaves it running.
    canvas->scene()->engine().tweens().to([rt] { return rt ? rt->anchoredPosition : Vec2(0); },
                                          [rt](const Vec2& p) {
                                              if (rt) rt->anchoredPosition = p;
                                          },
                                          Vec2(0, kHoleRadius + 150),
                                          {.duration = 0.5f,
                                           .ease = eng::Ease::InOutQuad,
                                           .loops = -1,
                                           .loopType = eng::LoopType::Yoyo,
                                           .target = arrow});
    Kit::Label(tutorial, "Hint", Kit::At(0, -kRing * 0.5f - 80, 1000, 100),
               "Tap a chamber to load the bullet", 58, Kit::Palette::White, 4, kOutline);
    tutorial->setActive(false);
    ui.tutorial = tutorial;
    panel->setActive(false);
}

} // namespace

// BuildSlots adds the component before buildPanel sets tutorial, so the field may still be empty
// here.
void SlotsController::onCreate() {
    if (tutorial) tutorial->setActive(false);
}

void SlotsController::Init() {
    object()->setActive(true);
    choice_.Init(kChambers, seconds);
    open_ = true;
    if (canvasSlotGroup) {
        canvasSlotGroup->object()->setActive(true);
        canvasSlotGroup->alpha = 0;
        // This also drops a fade-out still running from an earlier round, whose completion would
        // switch the reopened panel off.
        fadePanel(1, false);
    }
    ShowShoot(false);
    if (countDown) countDown->fillAmount = 1;
    for (auto& img : imgSlots)
        if (img) {
            // A bullet's fade-in is keyed to its image, not to the controller. It has to stop
            // first, or it would go on writing its colour over the cleared one.
            engine().tweens().killAll(img.get());
            img->color = {1, 1, 1, 0};
        }
}

void SlotsController::Hide() {
    // The root object stays active after hiding, so this flag is what stops the timer in onUpdate.
    open_ = false;
    engine().tweens().killAll(this);
    if (canvasSlotGroup) canvasSlotGroup->object()->setActive(false);
    ShowShoot(false);
    ShowPlay(false);
    ShowTutorial(false);
    if (banner.root) banner.root->setActive(false);
}

void SlotsController::ShowTutorial(bool show) {
    if (tutorial) tutorial->setActive(show);
}

void SlotsController::ShowShoot(bool show) {
    if (buttonShoot) buttonShoot->object()->setActive(show);
}

void SlotsController::ShowPlay(bool show) {
    if (playGroup) playGroup->setActive(show);
}

void SlotsController::UpdateTurn(int nextPull) {
    if (textTurn) textTurn->text = fmt::format("Turn\n{0}", nextPull);
}

// Alpha is not looked at, so a panel that is fading out still counts as shown until the fade's
// completion deactivates it.
bool SlotsController::panelShown() const {
    return canvasSlotGroup && canvasSlotGroup->object()->activeInHierarchy();
}

bool SlotsController::shootShown() const {
    return buttonShoot && buttonShoot->object()->activeInHierarchy();
}

void SlotsController::onUpdate(float dt) {
    if (!open_) return;
    // A negative result means that no chamber has been drawn yet; 0 is a real chamber.
    const int drawn = choice_.Advance(dt, eng::Random::global());
    if (countDown) countDown->fillAmount = choice_.fill();
    if (drawn >= 0) {
        // The time ran out: the drawn chamber is loaded, and the panel fades away.
        choose(drawn);
        fadePanel(0, true);
    }
}

void SlotsController::OnChamberTapped(int chamber) {
    // Once the round is closed the test ends at open_, so late taps do not reach choice_. A
    // negative answer from Tap drops the tap.
    if (!open_ || choice_.Tap(chamber) < 0) return;
    choose(chamber);
    if (!choice_.done()) fadePanel(0, true);
}

// The common end of a tap and of a timeout. The chamber indexes imgSlots unchecked, so it must lie
// from 0 to kChambers - 1. The round closes before onChoose runs, so a tap raised from inside the
// handler is ignored.
void SlotsController::choose(int chamber) {
    open_ = false;
    if (eng::UIImage* img = imgSlots[static_cast<size_t>(chamber)].get()) {
        eng::Ref<eng::UIImage> ref = img;
        engine().tweens().to([ref] { return ref ? ref->color : Color{}; },
                             [ref](const Color& c) {
                                 if (ref) ref->color = c;
                             },
                             Color{1, 1, 1, 1}, {.duration = chamberFadeIn, .target = img});
    }
    if (onChoose) onChoose(chamber);
}

// Fades are keyed to the controller and the old one is killed first, so two never fight over the
// alpha. The new one starts from the current value: called at alpha 0.4 with a target of 0, it
// goes down from 0.4 over the full fade time.
void SlotsController::fadePanel(float to, bool hideAfter) {
    eng::CanvasGroup* group = canvasSlotGroup.get();
    if (!group) return;
    engine().tweens().killAll(this);
    eng::Ref<eng::CanvasGroup> ref = group;
    engine().tweens().to([ref] { return ref ? ref->alpha : 0.0f; },
                         [ref](float a) {
                             if (ref) ref->alpha = a;
                         },
                         to, {.duration = fade, .target = this, .onComplete = [ref, hideAfter] {
                                  if (ref && hideAfter) ref->object()->setActive(false);
                              }});
}

SlotsController* BuildSlots(eng::Scene& scene) {
    eng::SceneObject* canvas = Quorrel::kit::BuildModeCanvas(scene, "RouletteCanvas", true);
    eng::SceneObject* root = Kit::Fill(canvas, "slotsController");
    auto* ui = root->add<SlotsController>();
    buildPanel(root, *ui);

    eng::SceneObject* play = Kit::Fill(root, "playGroup");
    eng::SceneObject* turn =
        Kit::Label(play, "textTurn", {.anchor = {0.5f, 1}, .position = {0, -kTurnTop}, .size = {420, 220}},
                   "Turn\n1", 78, Kit::Palette::White, 5, kOutline);
    ui->textTurn = turn->get<eng::Text>();
    play->setActive(false);
    ui->playGroup = play;
    ui->banner = Quorrel::kit::BuildTurnBanner(root, kBannerAnchor);

    // The button hangs under the root, not under playGroup, so ShowShoot and ShowPlay work
    // independently.
    eng::SceneObject* shoot =
        Kit::Image(root, "buttonShoot", {.anchor = kShootAnchor, .size = kShootSize},
                   eng::sprites::roundedRect(70, 10, kShoot, Kit::Darker(kShoot, 0.55f)))
            ->object();
    Kit::Label(shoot, "Label", Kit::At(0, 0, kShootSize.x, kShootSize.y), "SHOOT", 100, Kit::Palette::White,
               6, kOutline);
    ui->buttonShoot = shoot->add<eng::Button>();
    eng::Ref<SlotsController> self = ui;
    ui->buttonShoot->onClick.add([self] {
        // onShoot is read at the moment of the press, so it can be assigned after BuildSlots
        // returns.
        if (self && self->onShoot) self->onShoot();
    });
    shoot->setActive(false);
    root->setActive(false);
    return ui;
}

} // namespace RussianRoulette
