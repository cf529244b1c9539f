#pragma once
// What the shell asks of the music manager and the sound player. The sound module fills
// these in (SoundHooks::Set); until then every call is a no-op.
namespace Quorrel {

class ISoundHooks {
  public:
    virtual ~ISoundHooks() = default;
    virtual void Init() {}                // the music manager starts
    virtual void ResetMusic() {}          // before each mode set-up
    virtual void StopBackgroundMusic() {} // the sound player's menu music
    virtual void ResumeMusic() {}
    virtual void PlayClockSFX(bool /*fade*/) {}
    virtual void StopClockSFX(bool /*fade*/) {}
    virtual void PlayTimeCountdownSFX(float /*timeLeft*/) {} // the countdown voice, from 12.3 s left
    virtual void StopTimeCountdownSFX() {}
    virtual void PauseTimeCountdownSFX() {}
    virtual void ResumeTimeCountdownSFX() {}
    virtual void PauseAll() {} // pause and tutorial freeze
    virtual void UnpauseAll() {}
    virtual void SetMusic(bool /*on*/) {}
    virtual void SetSFX(bool /*on*/) {}
};

class SoundHooks {
  public:
    // The hooks in use; never null.
    static ISoundHooks& Get() { return hooks_ ? *hooks_ : silent_; }
    // Not owned; null goes back to the silent hooks.
    static void Set(ISoundHooks* hooks) { hooks_ = hooks; }

  private:
    static inline ISoundHooks silent_;
    static inline ISoundHooks* hooks_ = nullptr;
};

} // namespace Quorrel
