#pragma once
// Small motion effects the screens share: the press-to-grow feedback on buttons, the
// pop-in of popups, and the idle motions (a pulse, a slow spin, a drop) that make a
// screen feel alive. All run on real time, so they also play over a paused game.
#include <memory>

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

// A short feedback effect on real time. Play starts it (again) from the beginning; each
// frame it applies how far along it is, and it ends (or is disabled) back at rest.
class FeedbackEffect : public Orvane::UI::BaseUIComp {
  public:
    float seconds = 0.4f;
    void Play();
    bool playing() const { return left_ > 0; }

  protected:
    // Takes the look to return to; false when there is nothing to move.
    virtual bool begin() = 0;
    // t in 0..1 of the way; t = 1 puts it back at rest.
    virtual void apply(float t) = 0;
    void onUpdate(float dt) override;
    void onDisable() override;

  private:
    float left_ = 0;
};
template <typename T> class FeedbackOf : public FeedbackEffect {
  public:
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

// A side-to-side shake of its element ("no": a price the player cannot pay).
class Shake : public FeedbackOf<Shake> {
  public:
    float amplitude = 22; // canvas units

  protected:
    bool begin() override;
    void apply(float t) override;

  private:
    float restX_ = 0;
};

// Blinks its image to a colour and back twice (a coin bar saying "not enough").
class Flash : public FeedbackOf<Flash> {
  public:
    eng::Color color{0.91f, 0.22f, 0.31f, 1};
    Flash() { seconds = 0.6f; }

  protected:
    bool begin() override;
    void apply(float t) override;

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
