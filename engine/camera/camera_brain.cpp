#include "engine/camera/camera_brain.h"

#include "engine/core/engine.h"

namespace eng {

float CameraBrain::blendProgress() const {
    if (!run_.blending || blendTime <= 0) return 1;
    return clamp01(run_.blendElapsed / blendTime);
}

void CameraBrain::onLateUpdate(float dt) {
    if (manualUpdate) return;
    const Time& t = engine().time();
    step(useUnscaledTime ? t.unscaledDeltaTime : dt);
}

void CameraBrain::onDisable() {
    release();
}

void CameraBrain::release() {
    // Coming back later is a fresh start, not a blend from a stale view.
    run_.live = nullptr;
    run_.from = nullptr;
    run_.blending = false;
    run_.wrote = false;
}

VirtualCamera* CameraBrain::pick() const {
    const Engine* mine = &engine();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : VirtualCamera::enabledCameras()) {
        if (&cam->engine() != mine || cam->object()->isDestroyed()) continue;
        // Later in the list means enabled later: it wins a tie.
        if (!best || cam->priority >= best->priority) best = cam;
    }
    return best;
}

void CameraBrain::step(float dt) {
    VirtualCamera* best = pick();
    if (!best) {
        release(); // nothing to show: let go of the camera object
        return;
    }
    if (best != run_.live.get()) {
        VirtualCamera* previous = run_.live.get();
        const bool interrupted = run_.blending;
        run_.live = best;
        run_.blending = run_.wrote && blendTime > 0;
        run_.blendElapsed = 0;
        if (run_.blending) startBlend(interrupted ? nullptr : previous);
    } else if (run_.blending) {
        run_.blendElapsed += dt;
    }

    const int64_t frame = engine().time().frameCount;
    const CameraState& to = best->evaluate(dt, frame, aspect);
    if (run_.blending) {
        // The old camera keeps moving while it fades out; once gone, its last view holds.
        if (VirtualCamera* source = run_.from.get()) run_.fromState = source->evaluate(dt, frame, aspect);
        const float progress = blendProgress();
        if (progress >= 1) {
            run_.blending = false;
            run_.from = nullptr;
        }
        output_ = run_.blending ? mixStates(run_.fromState, to, ease(blendEase, progress)) : to;
    } else {
        output_ = to;
    }

    object()->setPositionAndRotation(output_.position, output_.rotation);
    run_.wrote = true;
    if (onFieldOfView) onFieldOfView(output_.fieldOfView);
}

void CameraBrain::startBlend(VirtualCamera* source) {
    // A camera that was live on its own is blended from as it moves on; after an
    // interrupted blend (or with the camera already gone) the frozen view on screen is.
    run_.from = source;
    run_.fromState = output_;
}

} // namespace eng
