/*
 * Shakes a virtual camera through its noise and sets its framing distance. Shake routines write
 * only the target gains, and onUpdate carries these to the noise each frame. A shake with explicit
 * gains is remembered in _shakeRoutine and can be stopped; a default one just runs out.
 */
#include "gameplay/arena/camera_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/input.h"

namespace Quorrel::Arena {

void CameraController::onCreate() {
    Fetch();
}

void CameraController::Fetch() {
    if (!_virtualCamera) _virtualCamera = object()->get<eng::VirtualCamera>();
    // The noise is reached through the camera, so the camera must be found first. References
    // already set are kept, which makes repeated calls cheap.
    if (!_perlin && _virtualCamera) _perlin = _virtualCamera->noise();
}

void CameraController::onStart() {
    if (eng::CameraNoise* noise = _perlin.get()) {
        IdleAmplitude = noise->amplitudeGain;
        IdleFrequency = noise->frequencyGain;
    }
    // Without this the first update would pull the noise away from its authored gains.
    _targetAmplitude = IdleAmplitude;
    _targetFrequency = IdleFrequency;
}

void CameraController::onUpdate(float dt) {
    if (shakeOnSpaceKey && engine().input().keyDown("space")) Shaking();
    eng::CameraNoise* noise = _perlin.get();
    if (!noise) return;
    noise->amplitudeGain = _targetAmplitude;
    // At 0.02 s a frame and a LerpSpeed of 5, a tenth of the gap is closed: from 1 towards 10
    // gives 1.9. The clamp prevents overshoot on frames longer than 0.2 s.
    noise->frequencyGain = eng::lerp(noise->frequencyGain, _targetFrequency, eng::clamp01(dt * LerpSpeed));
}

void CameraController::SetTarget(eng::SceneObject* target) {
    Fetch(); // a mode may aim the camera before its object first runs
    if (eng::VirtualCamera* cam = _virtualCamera.get()) cam->setTarget(target);
}

void CameraController::UpdateCameraDistance(float distance) {
    Fetch();
    eng::VirtualCamera* cam = _virtualCamera.get();
    if (!cam || !distanceRange) return;
    cam->cameraDistance = std::clamp(distance, distanceRange->min, distanceRange->max);
}

void CameraController::Shaking() {
    ShakeCamera(Duration, false, false);
}

void CameraController::ShakeCamera(float duration, bool infinite, bool /*useUnscaledTime*/) {
    startRoutine(ShakeCameraCo(duration, DefaultShakeAmplitude, DefaultShakeFrequency, infinite));
}

void CameraController::ShakeCamera(float duration, float amplitude, float frequency, bool infinite,
                                   bool /*useUnscaledTime*/) {
    // Stopped first, or the old shake's pending CameraReset would cut the new one short.
    stopRoutine(_shakeRoutine);
    _shakeRoutine = startRoutine(ShakeCameraCo(duration, amplitude, frequency, infinite));
}

eng::Routine CameraController::ShakeCameraCo(float duration, float amplitude, float frequency,
                                             bool infinite) {
    _targetAmplitude = amplitude;
    _targetFrequency = frequency;
    // An infinite shake leaves its targets in place until a later shake or CameraReset replaces
    // them.
    if (infinite) co_return;
    co_await eng::wait::seconds(duration);
    CameraReset();
}

void CameraController::CameraReset() {
    _targetAmplitude = IdleAmplitude;
    _targetFrequency = IdleFrequency;
}

void CameraController::OnCameraShakeEvent(float duration, float amplitude, float frequency,
                                          float /*amplitudeX*/, float /*amplitudeY*/, float /*amplitudeZ*/,
                                          bool infinite, int channel, bool useUnscaledTime) {
    if (Answers(channel)) ShakeCamera(duration, amplitude, frequency, infinite, useUnscaledTime);
}

void CameraController::OnCameraShakeStopEvent(int channel) {
    if (!Answers(channel)) return;
    stopRoutine(_shakeRoutine);
    _shakeRoutine = {};
    // A stopped routine never reaches its own reset, so the idle targets are restored here.
    CameraReset();
}

} // namespace Quorrel::Arena
