#pragma once
// The falling shards of shattered panels: a burst of glass splinters that fly apart, tumble
// and drop into the chasm. The pool holds a fixed number of bursts, made with the scene;
// when all are in the air the oldest is taken again.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace GlassBridge {

class ShardPool : public eng::ComponentOf<ShardPool> {
  public:
    static constexpr int kShards = 18; // splinters in one burst
    static constexpr float kLife = 3;  // s a burst stays
    float spread = 0.6f;               // m, half the panel: where splinters start around the centre
    eng::MaterialPtr material;         // the glass

    // Makes the bursts (once, when the scene is built).
    void Reserve(int bursts);
    void Burst(const eng::Vec3& at);
    void HideAll();
    int live() const;

  protected:
    void onUpdate(float dt) override;

  private:
    struct Splinter {
        eng::Ref<eng::SceneObject> object;
        eng::Vec3 velocity{0, 0, 0}, spin{0, 0, 0}; // m/s, degrees/s
    };
    struct Set {
        eng::Ref<eng::SceneObject> root;
        std::vector<Splinter> splinters;
        float age = 0;
    };
    Set& freeSet();
    void make();
    std::vector<Set> sets_;
    eng::MeshPtr mesh_;
};

} // namespace GlassBridge
