// The glass bridge's canvas: the place number in a disc before the start; in play, the
// turn texts under the HUD clock and the two jump buttons at the bottom, each with its
// white flash.
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprites.h"
#include "framework/ui/ui_kit.h"
#include "modes/glassbridge/ui_manager.h"
#include "modes/kit/mode_canvas.h"

namespace GlassBridge {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

// --- authored values (canvas units of the 1080 x 1920 reference)
const Vec2 kButtonSize{420, 270};
constexpr float kButtonBottom = 240, kButtonSide = 60; // clear of the banner
const Color kButtonFace = Color::rgb(0x2f9fd8);
const Color kButtonLip = Color::rgb(0x17597e);
const Color kOutline = Color::rgb(0x0b2233, 0.9f);
const Color kInfoPanel{0.02f, 0.04f, 0.12f, 0.62f};
constexpr float kInfoTop = 300; // below the HUD's clock
constexpr float kOrderDisc = 380;

Kit::Place at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {.anchor = anchor, .position = position, .size = size};
}

eng::Text* textOf(eng::SceneObject* label) {
    return label->get<eng::Text>();
}

// A jump button: a rounded face on its lip, an arrow and the side's name; the flash on top.
eng::Button* jumpButton(eng::SceneObject* parent, const char* name, const char* flashName, float anchorX,
                        float x, const char* arrow, const char* word, eng::Ref<eng::UIImage>& flash) {
    eng::SceneObject* b = Kit::Image(parent, name, at({anchorX, 0}, {x, kButtonBottom}, kButtonSize),
                                     eng::sprites::roundedRect(70, 12, kButtonFace, kButtonLip))
                              ->object();
    auto* button = b->add<eng::Button>();
    Kit::Label(b, "Arrow", Kit::At(0, 28, 300, 150), arrow, 140, Color{1, 1, 1, 1}, 7, kOutline);
    Kit::Label(b, "Word", Kit::At(0, -80, 400, 76), word, 58, Color{1, 1, 1, 1}, 5, kOutline);
    eng::UIImage* f = Kit::Image(b, flashName, Kit::At(0, 0, kButtonSize.x, kButtonSize.y),
                                 eng::sprites::roundedRect(70), Color{1, 1, 1, 0});
    f->raycastTarget = false;
    flash = f;
    return button;
}

} // namespace

eng::SceneObject* BuildUi(eng::Scene& scene) {
    eng::SceneObject* root = Quorrel::kit::BuildModeCanvas(scene, "GlassBridgeCanvas", true);
    auto* ui = root->add<UiManager>();

    // Before the start: the spinning place number.
    eng::SceneObject* order = Kit::Group(root, "OrderGroup", Kit::At(0, 330, kOrderDisc, kOrderDisc + 120));
    eng::SceneObject* disc =
        Kit::Image(order, "OrderDisc", Kit::At(0, -60, kOrderDisc, kOrderDisc),
                   eng::sprites::roundedRect(190, 14, Color::rgb(0xffc21a), Color::rgb(0x8a5a00)))
            ->object();
    disc->get<eng::UIImage>()->raycastTarget = false;
    ui->TextOrder = textOf(Kit::Label(disc, "TextOrder", Kit::At(0, 0, kOrderDisc, kOrderDisc), "1", 260,
                                      Color{1, 1, 1, 1}, 10, Color::rgb(0x6a3d00)));
    ui->OrderGroup = order;

    // In play.
    eng::SceneObject* play = Kit::Group(root, "PlayGroup", at({0.5f, 0.5f}, {0, 0}, {1080, 1920}));
    play->get<eng::RectTransform>()->stretch();
    eng::SceneObject* info =
        Kit::Panel(play, "Info", at({0.5f, 1}, {0, -kInfoTop}, {760, 200}), kInfoPanel, 50);
    ui->TextYourTurn = textOf(
        Kit::Label(info, "TextYourTurn", at({0, 1}, {30, -14}, {420, 80}), "", 56, Color::rgb(0xffd84a), 4));
    ui->TextCurrent = textOf(
        Kit::Label(info, "TextCurrent", at({0, 0}, {30, 14}, {420, 80}), "", 56, Color{1, 1, 1, 1}, 4));
    ui->TextStep = textOf(
        Kit::Label(info, "TextStep", at({1, 0.5f}, {-30, 0}, {260, 150}), "", 96, Color{1, 1, 1, 1}, 6));
    ui->ButtonLeft = jumpButton(play, "ButtonLeft", "FadeLeft", 0, kButtonSide, "<", "LEFT", ui->FadeLeft);
    ui->ButtonRight =
        jumpButton(play, "ButtonRight", "FadeRight", 1, -kButtonSide, ">", "RIGHT", ui->FadeRight);
    ui->PlayGroup = play;
    play->setActive(false);
    return root;
}

} // namespace GlassBridge
