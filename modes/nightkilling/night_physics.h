#pragma once
// The physics the brawl needs while its scene is loaded, on the shared world: many solver
// passes (the ragdolls hold their poses under blows, held weapons stay in the hand) and the
// fighters' walking capsules kept apart from ragdolls and weapons, so a blow lands on the
// body's muscles. What the world had comes back when the scene goes.
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace NightKilling {

class NightPhysics : public eng::ComponentOf<NightPhysics> {
  public:
    int solverIterations = 128;
    std::vector<std::pair<int, int>> apartLayers; // layer pairs that never touch

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    int previousIterations_ = 0;
    std::vector<bool> previouslyApart_;
};

} // namespace NightKilling
