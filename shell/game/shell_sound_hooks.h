#pragma once
// The game manager's sound calls (SoundHooks) answered by the music manager and the sound
// player found on the loaded scenes; a call with neither present does nothing. Install once
// at start-up with SoundHooks::Set(&hooks); the hooks uninstall themselves when they go.
#include "shell/game/sound_hooks.h"

namespace Quorrel {

class ShellSoundHooks : public ISoundHooks {
  public:
    ~ShellSoundHooks() override;

    // Points the music manager at the game manager's player record, then starts it.
    void Init() override;
    void ResetMusic() override;
    void StopBackgroundMusic() override;
    void ResumeMusic() override;
    void PlayClockSFX(bool fade) override;
    void StopClockSFX(bool fade) override;
    void PlayTimeCountdownSFX(float timeLeft) override;
    void StopTimeCountdownSFX() override;
    void PauseTimeCountdownSFX() override;
    void ResumeTimeCountdownSFX() override;
    void PauseAll() override;
    void UnpauseAll() override;
    void SetMusic(bool on) override;
    void SetSFX(bool on) override;
};

} // namespace Quorrel
