/*
 * Switches a panel between whole and gone through isLive and the object's active flag; isBreak is
 * only read here, being set when the bridge is built.
 */
#include "modes/glassbridge/glass_item.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "modes/glassbridge/shard_pool.h"

namespace GlassBridge {

namespace {
const eng::Color kTempered{1, 0.86f, 0.1f, 1};
constexpr float kTintTime = 0.1f; // s
} // namespace

void GlassItem::Restore() {
    isLive = true;
    object()->setActive(true);
    if (eng::MeshRenderer* g = glass.get()) {
        // A cheat tint still running would overwrite the default colour.
        engine().tweens().killAll(g);
        g->tint = defaultColor;
    }
}

void GlassItem::Break() {
    // Breaking twice must not burst shards twice.
    if (!isLive) return;
    isLive = false;
    if (ShardPool* pool = shards.get()) pool->Burst(object()->position());
    object()->setActive(false);
}

void GlassItem::ShowTempered() {
    eng::MeshRenderer* g = glass.get();
    if (!g || isBreak) return;
    engine().tweens().to(&g->tint, kTempered, {.duration = kTintTime, .target = g});
}

} // namespace GlassBridge
