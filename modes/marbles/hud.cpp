/*
 * Builds the match's canvas once and stores its parts in the GameController's fields, through
 * which the controller later writes the texts, fades the groups and shows or hides them. The hands
 * are visible from the start, while the banner, the pop-up and the hint begin hidden. The
 * controller tests the parts before using them, so a match can run without this canvas.
 */
#include "modes/marbles/hud.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"
#include "modes/marbles/game_controller.h"

namespace ShootingMarble {

namespace {

namespace Kit = Orvane::UI::Kit;
using eng::Color;
using eng::Vec2;

const Color kPanel{0.07f, 0.09f, 0.2f, 0.72f};
const Color kBanner = Kit::Palette::Yellow;
const Color kOutline = Color::rgb(0x000000, 0.85f);
constexpr float kHintTravel = 260; // canvas units the finger flicks up
constexpr float kHintSeconds = 0.9f;

eng::Text* label(eng::SceneObject* parent, const char* name, const Kit::Place& place, const char* text,
                 float size, const Color& colour = Kit::Palette::White) {
    eng::Text* t = Kit::Label(parent, name, place, text, size, colour, 4, kOutline)->get<eng::Text>();
    return t;
}

// Makes a part that fades as a whole: the CanvasGroup's alpha covers the panel and text put under
// it, so the controller animates one value. It starts inactive until the controller shows it.
eng::CanvasGroup* group(eng::SceneObject* parent, const char* name, const Kit::Place& place) {
    eng::SceneObject* o = Kit::Group(parent, name, place);
    auto* g = o->add<eng::CanvasGroup>();
    g->blocksRaycasts = false;
    o->setActive(false);
    return g;
}

void buildHands(eng::SceneObject* root, GameController& game) {
    eng::SceneObject* panel =
        Kit::Panel(root, "Hands", {.anchor = {0.5f, 0.83f}, .size = {760, 200}}, kPanel, 40);
    // A panel this wide would otherwise catch a finger dragged up over it.
    panel->get<eng::UIImage>()->raycastTarget = false;
    // The zero is a placeholder. RefreshText replaces the whole line, colour tag included, when an
    // attempt is set up.
    game.textMarbleScore =
        label(panel, "textMarbleScore", {.anchor = {0.5f, 0.7f}, .size = {740, 80}}, "YOUR MARBLE: 0", 62);
    eng::SceneObject* enemyRow = Kit::Group(panel, "EnemyHand", {.anchor = {0.5f, 0.24f}, .size = {740, 60}});
    label(enemyRow, "Label", {.anchor = {0.42f, 0.5f}, .size = {420, 60}}, "OPPONENT:", 44,
          Kit::Palette::Grey);
    game.textEnemyScore =
        label(enemyRow, "textEnemyScore", {.anchor = {0.72f, 0.5f}, .size = {120, 60}}, "0", 44);
}

void buildBanner(eng::SceneObject* root, GameController& game) {
    eng::CanvasGroup* g = group(root, "imageYourTurn", {.anchor = {0.5f, 0.64f}, .size = {720, 150}});
    eng::SceneObject* o = g->object();
    Kit::Panel(o, "Back", {.anchor = {0.5f, 0.5f}, .size = {720, 150}}, kBanner, 60)
        ->get<eng::UIImage>()
        ->raycastTarget = false;
    // Calls the kit directly instead of label, because dark navy on the yellow panel is readable
    // without the black outline.
    game.textYourTurn = Kit::Label(o, "Text", {.anchor = {0.5f, 0.5f}, .size = {700, 130}}, "YOUR TURN", 84,
                                   Kit::Palette::NavyDeep)
                            ->get<eng::Text>();
    game.imageYourTurn = g;
}

void buildAddScore(eng::SceneObject* root, GameController& game) {
    eng::CanvasGroup* g = group(root, "marbleAddScore", {.anchor = {0.5f, 0.4f}, .size = {800, 160}});
    // Left empty because ShowAddScore writes the count just before each showing.
    game.textMarbleAddScore =
        label(g->object(), "textMarbleAddScore", {.anchor = {0.5f, 0.5f}, .size = {800, 160}}, "", 110);
    game.marbleAddScore = g;
}

// A finger ring that flicks up from where the marble waits, over and over, with the words.
void buildHint(eng::Scene& scene, eng::SceneObject* root, GameController& game) {
    eng::SceneObject* hint = Kit::Group(root, "tutorial", {.anchor = {0.5f, 0.25f}, .size = {900, 600}});
    label(hint, "Text", {.anchor = {0.5f, 0.08f}, .size = {900, 90}}, "DRAG THE MARBLE UP AND LET GO", 52);
    // The trail is as long as the finger's travel, so changing kHintTravel changes both together.
    eng::UIImage* trail = Kit::Image(hint, "Trail", {.anchor = {0.5f, 0.62f}, .size = {24, kHintTravel}},
                                     eng::sprites::roundedRect(12), Color{1, 1, 1, 0.35f});
    trail->raycastTarget = false;
    eng::UIImage* finger = Kit::Image(hint, "Finger", {.anchor = {0.5f, 0.45f}, .size = {120, 120}},
                                      eng::sprites::ring(128, 0.16f), Kit::Palette::Yellow);
    finger->raycastTarget = false;
    // The tween outlives this function and loops without end, so its getter and setter test a Ref
    // in case the finger is destroyed.
    eng::Ref<eng::RectTransform> rt(finger->object()->get<eng::RectTransform>());
    // The easing starts slowly like a real flick: from 0, the finger has risen only 65 of the 260
    // units after half of the 0.9 s. The loop is started once here, and nothing in the controller
    // restarts it when the hint appears.
    scene.engine().tweens().to(
        [rt] { return rt ? rt->anchoredPosition : Vec2(0); },
        [rt](const Vec2& p) {
            if (rt) rt->anchoredPosition = p;
        },
        Vec2(0, kHintTravel),
        {.duration = kHintSeconds, .ease = eng::Ease::InQuad, .loops = -1, .target = finger->object()});
    // OnPlay switches it on, and the first press or the end of the match switches it off.
    hint->setActive(false);
    game.tutorial = hint;
}

} // namespace

// All parts hang under one root, and each builder fills its own fields of game, so none depends on
// another having run before.
void BuildHud(eng::Scene& scene, GameController& game) {
    // Nothing on it takes presses: the finger must reach the marble anywhere.
    eng::SceneObject* root = Quorrel::kit::BuildModeCanvas(scene, "MarblesCanvas", false);
    buildHands(root, game);
    buildBanner(root, game);
    buildAddScore(root, game);
    buildHint(scene, root, game);
}

} // namespace ShootingMarble
