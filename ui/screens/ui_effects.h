#pragma once
// Small motion effects the screens share: the press-to-grow feedback on buttons, the
// pop-in of popups, and the idle motions (a pulse, a slow spin, a drop) that make a
// screen feel alive. All run on real time, so they also play over a paused game.
#include <algorithm>

#include "engine/core/math.h"
#include "engine/ui/events.h"
#include "framework/ui/base_ui_menu.h"

namespace eng {
class Selectable;
}

namespace Quorrel {

// A pressed button grows to ScaleRatio of its size in ScaleSpeed seconds and shrinks back
// as fast when released; only an interactable button grows.
class UIButtonScaleOnTouch : public Orvane::UI::UICompOf<UIButtonScaleOnTouch>,
                             public eng::PointerDownHandler,
                             public eng::PointerUpHandler {
  public:
    eng::Vec3 ScaleRatio{1.15f, 1.15f, 1};
    float ScaleSpeed = 0.08f; // seconds from rest to full size
    eng::Ref<eng::Selectable> mButton;
    bool mOnSelect = false; // pressed
    eng::Vec3 mOriginScale{1, 1, 1};
    eng::Vec3 mScaleTo{1, 1, 1};
    float mScaleProgress = 0; // 0..1
    int mScaleDirection = 1;

    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;
};

// Whenever its object is enabled: scale 0, then to 1 over kSeconds with an overshoot.
// Until it has arrived it takes no presses.
class ScaleOnEnable : public Orvane::UI::UICompOf<ScaleOnEnable> {
  public:
    static constexpr float kSeconds = 0.5f;
    // True while the pop-in of this object or of one above it is still running (the driver
    // waits for it before pressing what is inside).
    static bool AnyRunningAt(const eng::SceneObject& object);
    bool running() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate(float dt) override;

  private:
    double endsAt_ = 0; // unscaled seconds
    bool blocked_ = false;
};

// Breathes the scale between 1 and 1 + amount, period in seconds.
class Pulse : public Orvane::UI::UICompOf<Pulse> {
  public:
    float amount = 0.06f;
    float period = 1.2f; // seconds

  protected:
    void onUpdate(float dt) override;
};

// Turns about z at a steady speed (sun rays behind a reward).
class Spin : public Orvane::UI::UICompOf<Spin> {
  public:
    float degreesPerSecond = 20;

  protected:
    void onUpdate(float dt) override;
};

// The clock of a short effect: restart() runs it from the beginning, advance() moves it
// on by a frame's real seconds and says how far along it is (0..1; 1 on its last frame).
struct EffectClock {
    float seconds = 0.4f;
    float left = 0;
    bool running() const { return left > 0; }
    void restart() { left = seconds; }
    float advance(float dt) {
        left = std::max(0.0f, left - dt);
        return seconds > 0 ? 1 - left / seconds : 1;
    }
};

// A short side-to-side shake of its element ("no": a price the player cannot pay), on
// real time; it ends where it started.
class Shake : public Orvane::UI::UICompOf<Shake> {
  public:
    float amplitude = 22; // canvas units
    EffectClock clock{0.4f};
    void Play();
    bool playing() const { return clock.running(); }

  protected:
    void onUpdate(float dt) override;
    void onDisable() override;

  private:
    float restX_ = 0;
};

// Blinks its image to a colour and back twice (a coin bar saying "not enough").
class Flash : public Orvane::UI::UICompOf<Flash> {
  public:
    eng::Color color{0.91f, 0.22f, 0.31f, 1};
    EffectClock clock{0.6f};
    void Play();
    bool playing() const { return clock.running(); }

  protected:
    void onUpdate(float dt) override;
    void onDisable() override;

  private:
    eng::Color rest_{1, 1, 1, 1};
};

// Whenever enabled, falls from height units above its place with a small bounce.
class DropOnEnable : public Orvane::UI::UICompOf<DropOnEnable> {
  public:
    float height = 160; // canvas units
    float seconds = 0.35f;

  protected:
    void onEnable() override;
};

} // namespace Quorrel
