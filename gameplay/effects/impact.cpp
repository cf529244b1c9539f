/*
 * Plays screen shakes, screen flashes and short time stops on request. Shake and Flash look for
 * their component on the main camera or in the active scene, add it if it is missing, and hand
 * over to its Play, which stores the request and a countdown. The component's per-frame update
 * then runs the countdown in unscaled time and fades with the square of what is left. HitStop
 * keeps no state here and passes straight to the engine.
 */
#include "gameplay/effects/impact.h"

#include <algorithm>

#include "engine/camera/camera_noise.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Quorrel::Impact {

void Shake(eng::Engine& engine, const ShakeDef& def) {
    const eng::RenderWorld* world = eng::RenderWorld::find(engine);
    eng::Camera* cam = world ? world->mainCamera() : nullptr;
    // CameraShaker divides by the duration, so a length of 0 must not reach it.
    if (!cam || def.strength <= 0 || def.seconds <= 0) return;
    CameraShaker* s = cam->object()->get<CameraShaker>();
    if (!s) s = cam->object()->add<CameraShaker>();
    s->Play(def);
}

void Flash(eng::Engine& engine, eng::Color color, float seconds) {
    eng::Scene* scene = engine.scenes().active();
    if (!scene || seconds <= 0) return;
    // A finished flash leaves its object inactive, so the search has to include inactive ones or
    // another layer would be built.
    ScreenFlash* f = scene->findComponent<ScreenFlash>(true);
    if (!f) {
        eng::SceneObject* root = scene->create("ScreenFlash");
        root->add<eng::RectTransform>()->stretch();
        auto* canvas = root->add<eng::Canvas>();
        canvas->sortOrder = ScreenFlash::kSortOrder;
        canvas->raycasts = false; // it never takes a tap
        root->add<eng::UIImage>()->raycastTarget = false;
        f = root->add<ScreenFlash>();
    }
    f->Play(color, seconds);
}

void HitStop(eng::Engine& engine, int frames) {
    engine.holdScaledTime(frames);
}

// --- the camera's shake

void CameraShaker::Play(const ShakeDef& def) {
    // The envelope left of the current shake against the new one's peak.
    const float now = left_ > 0 ? def_.strength * left_ / def_.seconds : 0;
    // A shake of strength 1 with half its time left counts as 0.5 here: a new one of 0.4 is
    // dropped, one of 0.5 takes over.
    if (def.strength < now) return;
    def_ = def;
    left_ = def.seconds;
    ++seed_; // each shake its own jitter
}

void CameraShaker::onLateUpdate(float) {
    auto* cam = object()->get<eng::Camera>();
    if (!cam || left_ <= 0) return;
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    left_ = std::max(0.0f, left_ - dt);
    clock_ += dt * def_.frequency;
    const float k = left_ / def_.seconds; // dies away
    // Halfway through, k is 0.5 and the shake is down to a quarter of its strength.
    const float env = def_.strength * k * k;
    const auto n = [&](int channel) { return eng::CameraNoise::sample(seed_, channel, clock_); };
    cam->shakePosition = eng::Vec3(n(0), n(1), 0) * (ShakeDef::kPosition * env);
    cam->shakeEuler = eng::Vec3(n(3), n(4), n(5) * 0.6f) * (ShakeDef::kAngle * env);
    if (left_ <= 0) {
        cam->shakePosition = {0, 0, 0};
        cam->shakeEuler = {0, 0, 0};
    }
}

// onLateUpdate no longer runs once disabled, so the last offset would stay on the camera if it
// were not cleared here.
void CameraShaker::onDisable() {
    left_ = 0;
    if (auto* cam = object()->get<eng::Camera>()) {
        cam->shakePosition = {0, 0, 0};
        cam->shakeEuler = {0, 0, 0};
    }
}

// --- the flash

void ScreenFlash::Play(eng::Color color, float seconds) {
    color_ = color;
    seconds_ = left_ = seconds;
    object()->setActive(true);
    if (auto* img = object()->get<eng::UIImage>()) img->color = color;
}

void ScreenFlash::onUpdate(float) {
    auto* img = object()->get<eng::UIImage>();
    left_ = std::max(0.0f, left_ - static_cast<float>(engine().time().unscaledDeltaTime));
    const float k = seconds_ > 0 ? left_ / seconds_ : 0;
    // Scales the colour's own alpha: 0.55 falls to about 0.14 at half time.
    if (img) img->color = {color_.r, color_.g, color_.b, color_.a * k * k};
    if (left_ <= 0) object()->setActive(false); // nothing on screen between flashes
}

} // namespace Quorrel::Impact
