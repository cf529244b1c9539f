#pragma once
// The game's random numbers: one small seedable generator (PCG32) whose sequence is the
// same on every platform and standard library. The integer range excludes its upper
// bound; the float range includes both ends. Random::global() is the run's generator
// (--seed N makes a run repeatable); separate instances serve tests and replays.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Random {
  public:
    static constexpr uint64_t kDefaultSeed = 0x5eed'c0ffee'2024ull;

    explicit Random(uint64_t seed = kDefaultSeed) { this->seed(seed); }

    // The generator of the run. Not locked: use it from the main thread.
    static Random& global();

    void seed(uint64_t seed);

    // Raw 32 uniform bits.
    uint32_t next();

    // An integer in [min, max); min when max <= min. Unbiased.
    int range(int min, int max);
    // A float in [min, max], both ends reachable; works with min > max too.
    float range(float min, float max);
    // A float in [0, 1].
    float value();

    // A uniform point in the unit disc / ball (length <= 1), and a uniform unit direction.
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();

    // Fisher-Yates, driven by this generator.
    template <typename T> void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<size_t>(below(static_cast<uint32_t>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

    // How a raw draw becomes a float in a range, split out so the ends can be checked:
    // raw 0 -> t = 0 -> min exactly; raw UINT32_MAX -> t = 1 -> max exactly.
    static double unitFromRaw(uint32_t raw);
    static float mapUnit(double t, float min, float max);

  private:
    // An integer in [0, bound), bound > 0.
    uint32_t below(uint32_t bound);

    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace eng
