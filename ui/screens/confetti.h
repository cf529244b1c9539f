#pragma once
// A burst of confetti over a screen whenever it is enabled (the win popup): paper bits in
// the game's colours shoot up and out from a point, tumble, fall and fade, on real time.
// It draws itself (one quad per bit, no objects) and takes no presses.
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/graphic.h"

namespace Quorrel {

class Confetti : public eng::GraphicOf<Confetti> {
  public:
    static constexpr int kPieces = 90;
    static constexpr float kLife = 2.6f; // real seconds a bit lives
    eng::Vec2 origin{0.5f, 0.78f};       // where the burst starts, 0..1 of the element

    Confetti() { raycastTarget = false; }
    // Bits still in the air.
    int alive() const;

    void populate(const eng::DrawContext& ctx) override;

  protected:
    void onEnable() override;
    void onUpdate(float dt) override;

  private:
    struct Bit {
        eng::Vec2 pos, vel; // element units (of the rect's size), per second
        float angle, spin;  // radians, per second
        float flutter;      // phase of its side-to-side flip
        float age, life;
        eng::Vec2 size;
        eng::Color color;
    };
    std::vector<Bit> bits_;
    eng::Random random_{0xC0FE77ull}; // its own numbers: the run's stay the game's
    bool fresh_ = false;              // the burst waits for the element's size
};

} // namespace Quorrel
