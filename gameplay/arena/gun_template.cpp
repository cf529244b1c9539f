// The gun in an arena fighter's hand: its model, the muzzle point with its flash, and the
// tracer line (off until a shot shows it).
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "gameplay/arena/fighter_template.h"
#include "gameplay/effects/effect_templates.h"

namespace Quorrel::Arena {

namespace {
const eng::Vec3 kFlashAlongBarrel{90, 0, 0}; // the flash bursts along its up: turned to +z
} // namespace

RangedWeapon* AttachRangedWeapon(eng::Scene& s, Fighter& fighter, const RangedWeaponDef& def) {
    Character* c = fighter.character.get();
    eng::SceneObject* figure = c ? c->figure() : nullptr;
    eng::SceneObject* hand = figure ? figure->findDeep("Hand_R") : nullptr;
    if (!hand) {
        eng::log::warn("arena fighter '{}' has no right hand to hold a gun", fighter.object()->name());
        return nullptr;
    }
    eng::SceneObject* held = s.create("Gun", hand);
    held->setLocalPosition(def.gripOffset);
    held->setLocalEuler(def.gripEuler);
    if (def.mesh) held->add<eng::MeshRenderer>(def.mesh, def.material)->castShadow = true;
    auto* gun = held->add<RangedWeapon>();
    gun->enemyLayer = def.enemyLayer;
    gun->enemyType = def.enemyType;
    gun->damage = def.damage;
    gun->attackRange = def.attackRange;
    gun->timeBetweenUses = def.timeBetweenUses;
    gun->holdState = def.holdState;
    gun->sfx = def.sfx;

    eng::SceneObject* muzzle = s.create("Muzzle", held);
    muzzle->setLocalPosition(def.muzzleOffset);
    gun->projectileSpawnPosition = muzzle;
    if (const eng::SceneObject* flash = eng::Resources::global().loadTemplate(effects::MuzzleFlash)) {
        eng::SceneObject* o = s.instantiate(*flash, muzzle);
        o->setLocalEuler(kFlashAlongBarrel);
        gun->muzzle = o->get<eng::ParticleSystem>();
    }

    // The tracer is drawn in world space between the muzzle and where the shot went.
    auto* tracer = s.create("Tracer", fighter.object())->add<eng::LineRenderer>();
    tracer->width = def.tracerWidth;
    tracer->color = def.tracerColor;
    tracer->endColor = {def.tracerColor.r, def.tracerColor.g, def.tracerColor.b, def.tracerColor.a * 0.35f};
    tracer->useEndColor = true;
    tracer->setEnabled(false);
    gun->missle = tracer;
    fighter.weapon = gun;
    return gun;
}

} // namespace Quorrel::Arena
