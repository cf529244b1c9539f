/*
 * Passes sound requests on to whichever audio manager is found at the moment of the call.
 * WithManager does the lookup and runs the given lambda at once, or skips it when there is none,
 * so nothing is queued for a manager that appears later. Stopping the background music is the
 * exception: it goes to the sound controller.
 */
#include "shell/game/shell_sound_hooks.h"

#include "shell/game/game_manager.h"
#include "shell/sound/audio_manager.h"
#include "shell/sound/sound_controller.h"

namespace Quorrel {
namespace {

// Found, never made: a hook must not plant an empty manager in a mode scene.
template <typename F> void WithManager(F&& f) {
    if (AudioManager* m = AudioManager::Find()) f(*m);
}

} // namespace

ShellSoundHooks::~ShellSoundHooks() {
    // Another set of hooks may have been installed since; it is left alone.
    if (&SoundHooks::Get() == this) SoundHooks::Set(nullptr);
}

void ShellSoundHooks::Init() {
    WithManager([](AudioManager& m) {
        // The record is linked before Init() so that it is already in place when the manager
        // starts. It is a pointer into the game manager, not a copy, so it is valid no longer than
        // that object. With no game manager the pointer keeps its earlier value and Init() still
        // runs.
        if (GameManager* g = GameManager::Find()) m.userData = &g->userData;
        m.Init();
    });
}

void ShellSoundHooks::ResetMusic() {
    WithManager([](AudioManager& m) { m.ResetMusic(); });
}

void ShellSoundHooks::StopBackgroundMusic() {
    // Independent of the audio manager: this works even when none is found.
    if (SoundController* c = SoundController::Find()) c->StopBackgroundMusic();
}

void ShellSoundHooks::ResumeMusic() {
    WithManager([](AudioManager& m) { m.ResumeMusic(); });
}

void ShellSoundHooks::PlayClockSFX(bool fade) {
    WithManager([fade](AudioManager& m) { m.PlayClockSFX(fade); });
}

void ShellSoundHooks::StopClockSFX(bool fade) {
    WithManager([fade](AudioManager& m) { m.StopClockSFX(fade); });
}

void ShellSoundHooks::PlayTimeCountdownSFX(float timeLeft) {
    WithManager([timeLeft](AudioManager& m) { m.PlayTimeCountdownSFX(timeLeft); });
}

void ShellSoundHooks::StopTimeCountdownSFX() {
    WithManager([](AudioManager& m) { m.StopTimeCountdownSFX(); });
}

void ShellSoundHooks::PauseTimeCountdownSFX() {
    WithManager([](AudioManager& m) { m.PauseTimeCountdownSFX(); });
}

void ShellSoundHooks::ResumeTimeCountdownSFX() {
    WithManager([](AudioManager& m) { m.ResumeTimeCountdownSFX(); });
}

void ShellSoundHooks::PauseAll() {
    WithManager([](AudioManager& m) { m.PauseAll(); });
}

void ShellSoundHooks::UnpauseAll() {
    WithManager([](AudioManager& m) { m.UnpauseAll(); });
}

void ShellSoundHooks::SetMusic(bool on) {
    WithManager([on](AudioManager& m) { m.SetMusic(on); });
}

void ShellSoundHooks::SetSFX(bool on) {
    WithManager([on](AudioManager& m) { m.SetSFX(on); });
}

} // namespace Quorrel
