/*
 * Builds a card with a title, a button and a toggle on a canvas, then hangs name tags on two stage
 * props. Two helpers create the placed child objects, and the build function adds images and
 * handlers to them. Clicking counts in the caller's panel and emits sparks, while toggling moves
 * the ball. The stage has to be built first, because its pointers are dereferenced here.
 */
#include "tools/demo/demo_ui.h"

namespace demo {

using namespace eng;

namespace {

SceneObject* element(SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = parent->createChild(name);
    o->add<RectTransform>()->place(anchor, pos, size);
    return o;
}

// The alignment centres the text in its own box, so a caller positions the box and not the glyphs.
Text* label(SceneObject* parent, const char* name, const char* text, float size, Vec2 anchor, Vec2 pos,
            Vec2 box) {
    Text* t = element(parent, name, anchor, pos, box)->add<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

} // namespace

void buildPanel(Scene& scene, Stage& stage, Panel& panel) {
    panel.canvas = scene.create("DemoCanvas");
    panel.canvas->add<RectTransform>();
    panel.canvas->add<Canvas>();

    SceneObject* card = element(panel.canvas, "Panel", {0.5f, 0}, {0, 150}, {960, 420});
    UIImage* cardImage = card->add<UIImage>();
    cardImage->sprite = sprites::roundedRect(48);
    cardImage->type = ImageType::Sliced;
    cardImage->color = kNavy;

    panel.title = label(card, "Title", "<color=yellow>Quorrel</color> <color=#35C46A>3D</color> demo", 64,
                        {0.5f, 1}, {0, -70}, {900, 90});
    panel.title->outlineWidth = 3;

    SceneObject* buttonObj = element(card, "buttonPlay", {0.3f, 0}, {0, 70}, {440, 160});
    panel.buttonImage = buttonObj->add<UIImage>();
    panel.buttonImage->sprite = sprites::roundedRect(40);
    panel.buttonImage->type = ImageType::Sliced;
    panel.buttonImage->color = kGreen;
    panel.button = buttonObj->add<Button>();
    label(buttonObj, "Label", "BURST", 64, {0.5f, 0.5f}, {0, 0}, {420, 140});
    // The handler outlives this call, so it copies two plain pointers. The count therefore lands
    // in the caller's Panel, which must stay at its address while the button can fire.
    Panel* p = &panel;
    ParticleSystem* sparks = stage.sparks;
    panel.button->onClick.add([p, sparks] {
        ++p->clicks;
        sparks->emit(40);
    });

    SceneObject* toggleObj = element(card, "toggleFloat", {0.78f, 0}, {0, 70}, {160, 160});
    UIImage* box = toggleObj->add<UIImage>();
    box->sprite = sprites::roundedRect(32, 8, {1, 1, 1, 1}, kYellow);
    box->type = ImageType::Sliced;
    SceneObject* mark = element(toggleObj, "Mark", {0.5f, 0.5f}, {0, 0}, {110, 110});
    UIImage* markImage = mark->add<UIImage>();
    markImage->sprite = sprites::star(128);
    markImage->color = kGreen;
    panel.toggle = toggleObj->add<Toggle>();
    panel.toggle->graphic = markImage;
    SceneObject* ball = stage.floatingBall->object();
    // The x and z are read back first, so only the height changes. On is 1.3, where buildStage
    // puts the ball; off is 0.6, the sphere's radius, so it rests on the floor at y = 0.
    panel.toggle->onValueChanged.add([ball](bool on) {
        Vec3 at = ball->position();
        at.y = on ? 1.3f : 0.6f;
        ball->setPosition(at);
    });
    // The ball already stands at the "on" height of 1.3, so the starting state is set without
    // calling the handler.
    panel.toggle->setIsOnWithoutNotify(true);

    // Name tags over the props, as contestants carry them.
    stage.redBox->object()->add<WorldLabel>()->text = "<color=#FF5FA8>Box</color> 001";
    WorldLabel* tag = ball->add<WorldLabel>();
    tag->text = "YOU";
    tag->offset = {0, 1.1f, 0};
}

} // namespace demo
