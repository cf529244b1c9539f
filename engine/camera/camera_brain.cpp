#include "engine/camera/camera_brain.h"

#include "engine/core/engine.h"

namespace eng {

float CameraBrain::blendProgress() const {
    if (!blending_ || blendTime <= 0) return 1;
    return clamp01(blendElapsed_ / blendTime);
}

void CameraBrain::onLateUpdate(float dt) {
    if (manualUpdate) return;
    const Time& t = engine().time();
    step(useUnscaledTime ? t.unscaledDeltaTime : dt);
}

void CameraBrain::onDisable() { release(); }

void CameraBrain::release() {
    // Coming back later is a fresh start, not a blend from a stale view.
    live_ = nullptr;
    from_ = nullptr;
    blending_ = false;
    wrote_ = false;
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
    if (best != live_.get()) {
        VirtualCamera* previous = live_.get();
        const bool interrupted = blending_;
        live_ = best;
        blending_ = wrote_ && blendTime > 0;
        blendElapsed_ = 0;
        if (blending_) startBlend(interrupted ? nullptr : previous);
    } else if (blending_) {
        blendElapsed_ += dt;
    }

    const int64_t frame = engine().time().frameCount;
    const CameraState& to = best->evaluate(dt, frame, aspect);
    if (blending_) {
        // The old camera keeps moving while it fades out; once gone, its last view holds.
        if (VirtualCamera* source = from_.get()) fromState_ = source->evaluate(dt, frame, aspect);
        const float progress = blendProgress();
        if (progress >= 1) {
            blending_ = false;
            from_ = nullptr;
        }
        output_ = blending_ ? mixStates(fromState_, to, ease(blendEase, progress)) : to;
    } else {
        output_ = to;
    }

    object()->setPositionAndRotation(output_.position, output_.rotation);
    wrote_ = true;
    if (onFieldOfView) onFieldOfView(output_.fieldOfView);
}

void CameraBrain::startBlend(VirtualCamera* source) {
    // A camera that was live on its own is blended from as it moves on; after an
    // interrupted blend (or with the camera already gone) the frozen view on screen is.
    from_ = source;
    fromState_ = output_;
}

} // namespace eng
