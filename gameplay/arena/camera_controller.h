#pragma once
// The arena camera's shake and zoom: a component beside the scene's virtual camera and its
// noise. A shake drives the noise's gains to a shake's amplitude and frequency and back to
// the idle gains when it ends: the amplitude jumps, the frequency glides at LerpSpeed. The
// idle gains are what the noise was authored with when the scene starts. The zoom sets
// the framing distance within the mode's range (a mode without a range has no zoom).
#include <optional>

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace Quorrel::Arena {

// Metres the framing distance may take.
struct CameraDistanceRange {
    float min = 10, max = 15;
};

class CameraController : public eng::ComponentOf<CameraController> {
  public:
    // --- authored
    int Channel = 0;                                  // shake channel answered; -1 answers every channel
    float DefaultShakeAmplitude = 0.5f;               // noise amplitude gain of a default shake
    float DefaultShakeFrequency = 10;                 // noise frequency gain of a default shake
    float IdleAmplitude = 0;                          // replaced by the noise's gain when the scene starts
    float IdleFrequency = 1;                          // likewise
    float LerpSpeed = 5;                              // 1/s, how fast the frequency follows its target
    float Duration = 0.2f;                            // s, a default shake
    std::optional<CameraDistanceRange> distanceRange; // none: the camera does not zoom
    bool shakeOnSpaceKey = false;                     // a keyboard Space press shakes (a desk check)

    // --- fetched when created
    eng::Ref<eng::CameraNoise> _perlin;
    eng::Ref<eng::VirtualCamera> _virtualCamera;

    // --- state
    float _targetAmplitude = 0, _targetFrequency = 1;
    eng::RoutineHandle _shakeRoutine;

    void SetTarget(eng::SceneObject* target);
    // Metres from the follow target, clamped to distanceRange.
    void UpdateCameraDistance(float distance);
    // A default shake (Duration at the default gains); does not stop one already running.
    void Shaking();
    // Starts a shake at the default gains without stopping or remembering a running one.
    void ShakeCamera(float duration, bool infinite, bool useUnscaledTime);
    // Stops the remembered shake and starts (and remembers) this one.
    void ShakeCamera(float duration, float amplitude, float frequency, bool infinite, bool useUnscaledTime);
    void CameraReset();
    // Channel-addressed requests: answered when either channel is -1 or they match. The
    // per-axis amplitudes are accepted for the request's shape; the noise has one gain.
    void OnCameraShakeEvent(float duration, float amplitude, float frequency, float amplitudeX,
                            float amplitudeY, float amplitudeZ, bool infinite, int channel,
                            bool useUnscaledTime);
    void OnCameraShakeStopEvent(int channel);

  protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    void Fetch();
    bool Answers(int channel) const { return Channel == -1 || channel == -1 || channel == Channel; }
    // useUnscaledTime is accepted and not consulted: shakes wait game time.
    eng::Routine ShakeCameraCo(float duration, float amplitude, float frequency, bool infinite);
};

} // namespace Quorrel::Arena
