#pragma once
// One glass panel of the bridge: a see-through slab with a bright rim. A plain one
// shatters under the first contestant to land on it (its shards fall, it is gone for
// everyone after); a tempered one holds. The cheat tints the tempered ones.
#include "engine/core/object.h"
#include "engine/render/components.h"

namespace GlassBridge {

class ShardPool;

class GlassItem : public eng::ComponentOf<GlassItem> {
  public:
    // --- authored
    eng::Ref<eng::MeshRenderer> glass; // the slab (its tint carries the cheat)
    eng::Ref<ShardPool> shards;        // where the falling shards come from
    eng::Color defaultColor{1, 1, 1, 1};

    // --- state
    bool isBreak = true; // shatters when landed on
    bool isLive = true;  // still there
    int glassId = 0;     // its index on the bridge
    bool isLeft = false; // in the left lane

    // Back in place, whole, in its own colour.
    void Restore();
    // Gone: the shards fall from where it was.
    void Break();
    // The cheat: a tempered panel turns yellow.
    void ShowTempered();
};

} // namespace GlassBridge
