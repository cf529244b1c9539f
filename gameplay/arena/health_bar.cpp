/*
 * Assembles the floating bar as a small tree of canvas objects and then animates it. Build creates
 * the tree and stores a reference to each part on the component; the setters work through those
 * references and skip a part that is gone. SetHealth drives the fill either directly or by a tween
 * that writes straight into the image's fillAmount, so the tween has to end before the image does.
 * That is why it carries the image as its target and onDisable kills it by that key.
 */
#include "gameplay/arena/health_bar.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "engine/ui/sdf.h"
#include "engine/ui/sprites.h"

namespace Quorrel::Arena {

namespace {
using eng::Color;
using eng::Vec2;

// Authored look, in canvas units (130 to the metre: the bar is 1.15 m wide).
constexpr float kUnitsPerMetre = 130;
const Vec2 kCanvasSize{300, 150};
const Vec2 kBarSize{150, 22};
constexpr float kBarInset = 3;
constexpr float kNameSize = 44, kNameOutline = 4;
const Vec2 kNameBox{300, 50};
const Vec2 kArrowSize{56, 56};
const Color kBarBack = Color::rgb(0x1b1f2a, 0.85f);
const Color kBarFill = Color::rgb(0xe23b3b);
const Color kArrow = Color::rgb(0xffd84a);

eng::RectTransform* placed(eng::SceneObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* r = o->add<eng::RectTransform>();
    r->place(anchor, position, size);
    return r;
}

// The marker over the player's own fighter: a thick arrow pointing down at it.
eng::Sprite downArrow() {
    // The outline is symmetric about x = 48, with y growing downward: a shaft from y 10 to 48,
    // then a head narrowing to the tip at (48, 86). Subtracting 3 from the distance swells it by 3
    // pixels, to about x 9..87 and y 7..89, which still fits the 96 pixel image. It is painted
    // white so the image's own colour can tint it.
    return eng::sdf::cachedSprite("healthBarArrow", [] {
        constexpr int kSize = 96;
        auto img = eng::sdf::blankImage(kSize, kSize);
        const std::vector<Vec2> arrow{{36, 10}, {60, 10}, {60, 48}, {84, 48}, {48, 86}, {12, 48}, {36, 48}};
        eng::sdf::Painter(*img).fill([&](Vec2 q) { return eng::sdf::polygon(q, arrow) - 3; },
                                     Color{1, 1, 1, 1});
        return eng::Sprite{img};
    });
}
} // namespace

HealthBar* HealthBar::Build(eng::Scene& scene, eng::SceneObject* parent) {
    eng::SceneObject* root = scene.create("HealthBar", parent);
    // Everything below is laid out in canvas units; this scale turns them into metres, so the 300
    // unit canvas spans about 2.3 m.
    root->setLocalScale(eng::Vec3(1 / kUnitsPerMetre));
    auto* canvas = root->add<eng::Canvas>();
    canvas->mode = eng::CanvasMode::World;
    canvas->sortOrder = kSortOrder;
    canvas->raycasts = false;
    auto* rect = root->add<eng::RectTransform>();
    rect->sizeDelta = kCanvasSize;
    rect->pivot = {0.5f, 0}; // the object marks the bar's bottom edge
    auto* bar = root->add<HealthBar>();
    bar->canvasGroup = root->add<eng::CanvasGroup>();

    eng::SceneObject* back = scene.create("Background", root);
    placed(back, {0.5f, 0}, {0, 0}, kBarSize);
    bar->imgBackground = back->add<eng::UIImage>();
    bar->imgBackground->sprite = eng::sprites::roundedRect(8);
    bar->imgBackground->type = eng::ImageType::Sliced;
    bar->imgBackground->color = kBarBack;

    // The fill hangs under the background, so it follows that rectangle and draws over it, inset
    // by 3 units to leave a dark rim.
    eng::SceneObject* fill = scene.create("Fill", back);
    fill->add<eng::RectTransform>()->stretch({kBarInset, kBarInset}, {kBarInset, kBarInset});
    bar->imgFill = fill->add<eng::UIImage>();
    bar->imgFill->sprite = eng::sprites::roundedRect(6);
    bar->imgFill->type = eng::ImageType::Filled;
    bar->imgFill->slicedFill = true;
    bar->imgFill->color = kBarFill;

    eng::SceneObject* name = scene.create("NameTag", root);
    placed(name, {0.5f, 0}, {0, kBarSize.y + 2}, kNameBox);
    bar->nameTag = name->add<eng::Text>("", kNameSize);
    bar->nameTag->wrap = false;
    bar->nameTag->outlineWidth = kNameOutline;
    bar->nameTag->alignment = eng::TextAnchor::LowerCenter;

    eng::SceneObject* arrow = scene.create("Arrow", root);
    // The parts stack by offset from the bottom edge: the name at 22 + 2 = 24 units, the arrow at
    // 22 + 50 + 4 = 76. A change to the bar or name box height moves what sits above it.
    placed(arrow, {0.5f, 0}, {0, kBarSize.y + kNameBox.y + 4}, kArrowSize);
    bar->arrow = arrow->add<eng::UIImage>();
    bar->arrow->sprite = downArrow();
    bar->arrow->preserveAspect = true;
    bar->arrow->color = kArrow;
    arrow->setActive(false);
    return bar;
}

// The colour is copied here too, so a new nameTagColor shows only after the next call.
void HealthBar::SetNameTag(const std::string& text) {
    if (eng::Text* t = nameTag.get()) {
        t->text = text;
        t->color = nameTagColor;
    }
}

void HealthBar::SetHealth(float value, bool force) {
    if (eng::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    eng::UIImage* bar = imgFill.get();
    if (!bar) return;
    eng::TweenManager& tweens = engine().tweens();
    // A running tween must go first, in the forced case as well, or its next step would overwrite
    // the value set below.
    tweens.killAll(bar);
    value = std::clamp(value, 0.0f, 1.0f);
    if (force) {
        bar->fillAmount = value;
        return;
    }
    tweens.to(&bar->fillAmount, value, {.duration = kTweenSeconds, .target = bar});
}

void HealthBar::ShowArrow(bool show) {
    if (arrow) arrow->object()->setActive(show);
    if (auto* canvas = object()->get<eng::Canvas>()) canvas->sortOrder = show ? kPlayerSortOrder : kSortOrder;
}

void HealthBar::onLateUpdate(float /*dt*/) {
    if (!faceCamera) return;
    // Taking the camera's own rotation, instead of aiming at its position, keeps the bar parallel
    // to the screen and undoes any turn of the fighter. Without a main camera the last rotation
    // stays.
    if (const eng::Camera* cam = eng::Camera::main()) object()->setRotation(cam->object()->rotation());
}

void HealthBar::onDisable() {
    if (imgFill) engine().tweens().killAll(imgFill.get());
}

} // namespace Quorrel::Arena
