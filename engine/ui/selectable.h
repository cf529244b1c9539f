#pragma once
// Buttons and toggles: interactable elements that tint their target graphic by state
// (normal, pressed, disabled) and answer clicks.
#include "engine/core/signal.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace eng {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // null: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.85f, 0.85f, 0.85f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};

    // Interactable itself and under canvas groups that all are.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

  protected:
    virtual void press() = 0;
    void onLateUpdate(float dt) override;
    void onDisable() override;
    void applyTint();

  private:
    bool pressed_ = false;
};

class Button : public Selectable {
  public:
    Signal<> onClick;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }

  protected:
    void press() override { onClick.invoke(); }
};

class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic; // shown while on (its component is enabled)
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear only real changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    std::unique_ptr<Component> clone() const override { return std::make_unique<Toggle>(*this); }

  protected:
    void press() override { setIsOn(!isOn_); }
    void onEnable() override { showGraphic(); }
    void onLateUpdate(float dt) override {
        Selectable::onLateUpdate(dt);
        showGraphic();
    }

  private:
    void showGraphic();
    bool isOn_ = false;
};

} // namespace eng
