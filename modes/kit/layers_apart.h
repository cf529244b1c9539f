#pragma once
// Physics layer pairs that never touch while the mode scene is loaded (a runner's walking
// body and a fighter's ragdoll, say), on the shared world; how the world had them comes
// back when the scene goes.
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace Quorrel::kit {

class LayersApart : public eng::ComponentOf<LayersApart> {
  public:
    std::vector<std::pair<int, int>> pairs; // layers 0..31

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    std::vector<bool> before_; // whether each pair was apart already
};

} // namespace Quorrel::kit
