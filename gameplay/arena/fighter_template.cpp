/*
 * Assembles a fighter's scene objects and stores them in the fields that Fighter works with. The
 * parts come first, because the melee weapon needs the avatar's figure to find a hand. The
 * weapon's model hangs from that hand, while its hit volume and streaks hang from the figure and
 * so turn with the body instead of the moving arm. A missing avatar or hand is logged and leaves
 * the fighter without that part.
 */
#include "gameplay/arena/fighter_template.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/render/particles.h"
#include "gameplay/arena/health_bar.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/effect_templates.h"

namespace Quorrel::Arena {

namespace {
// Both heights lift flat shapes off the ground, where surfaces at equal depth would flicker; the
// ring is placed a little above the pool.
constexpr float kRingHeight = 0.02f; // m above the ground
constexpr float kPoolHeight = 0.015f;

// A short white streak that flies out along its up axis: the swing's trail.
eng::ParticleSystem* swingStreak(eng::Scene& scene, eng::SceneObject* parent, const eng::Color& colour) {
    eng::SceneObject* o = scene.create("SwingStreak", parent);
    auto* p = o->add<eng::ParticleSystem>();
    // Nothing shows until EffectHit::Play starts it. One burst of 18 fits under the cap of 24, and
    // at most 9 m/s for 0.22 s carries a particle about 2 m.
    p->playOnEnable = false;
    p->loop = false;
    p->burst = 18;
    p->maxParticles = 24;
    p->lifetimeMin = 0.12f, p->lifetimeMax = 0.22f;
    p->speedMin = 5, p->speedMax = 9;
    p->spreadAngle = 30;
    p->gravityScale = 0;
    p->emitRadius = 0.15f;
    p->startColor = colour;
    p->endColor = {colour.r, colour.g, colour.b, 0};
    p->startSize = 0.14f, p->endSize = 0.03f;
    return p;
}
} // namespace

void BuildFighterParts(eng::Scene& s, Fighter& fighter, const FighterPartsDef& def) {
    eng::SceneObject* root = fighter.object();
    fighter.bodyTag = def.bodyTag;
    fighter.character = Character::Spawn(s, {0, 0, 0}, eng::Quat(1, 0, 0, 0), root);
    if (!fighter.character) eng::log::warn("arena fighter '{}': no contestant template", root->name());

    HealthBar* bar = HealthBar::Build(s, root);
    bar->healthOffset = def.healthOffset;
    bar->nameTagColor = def.nameTagColor;
    fighter.healthBar = bar;

    eng::SceneObject* ring = s.create("Outline", root);
    ring->setLocalPosition({0, kRingHeight, 0});
    auto* mesh = ring->add<eng::MeshRenderer>(eng::meshes::cylinder(def.ringRadius, 0.01f, 28),
                                              eng::makeMaterial(def.ringColor, false));
    mesh->castShadow = false;
    fighter.outline = ring;

    eng::SceneObject* aim = s.create("AimPosition", root);
    // This is where AutoAim keeps the point when there is no target. AutoAim never changes its
    // height, so aimHeight lasts.
    aim->setLocalPosition({0, def.aimHeight, Fighter::kAimReach});
    fighter.aimPosition = aim;

    // Without the template deadBlood stays null, and SpawnDeadEffect then does nothing.
    if (const eng::SceneObject* pool = eng::Resources::global().loadTemplate(effects::BloodPool)) {
        eng::SceneObject* o = s.instantiate(*pool, root);
        o->setLocalPosition({0, kPoolHeight, 0});
        // Kept off until DeadBloodRoutine switches it on, which is what starts the growth.
        o->setActive(false);
        if (auto* b = o->get<BloodPool>()) {
            b->spreadTime = Fighter::kPoolSpread;
            b->radius = def.poolRadius;
        }
        fighter.deadBlood = o;
    }
}

MeleeWeapon* AttachMeleeWeapon(eng::Scene& s, Fighter& fighter, const MeleeWeaponDef& def) {
    Character* c = fighter.character.get();
    eng::SceneObject* figure = c ? c->figure() : nullptr;
    eng::SceneObject* hand = figure ? figure->findDeep("Hand_R") : nullptr;
    if (!hand) {
        eng::log::warn("arena fighter '{}' has no right hand to hold a weapon", fighter.object()->name());
        // Nothing has been created yet and fighter.weapon is unchanged, so a caller must expect
        // null.
        return nullptr;
    }
    eng::SceneObject* held = s.create("Weapon", hand);
    held->setLocalPosition(def.gripOffset);
    held->setLocalEuler(def.gripEuler);
    // The weapon still gets built without a mesh; it just has no model to show.
    if (def.mesh) held->add<eng::MeshRenderer>(def.mesh, def.material)->castShadow = true;
    auto* weapon = held->add<MeleeWeapon>();
    weapon->enemyTag = def.enemyTag;
    weapon->enemyType = def.enemyType;
    weapon->damage = def.damage;
    weapon->attackRange = def.attackRange;
    weapon->timeBetweenUses = def.timeBetweenUses;
    weapon->holdState = def.holdState;
    weapon->sfx = def.sfx;
    weapon->hitSfx = def.hitSfx;

    // The hit volume faces where the body faces, reaching in front of it.
    eng::SceneObject* volume = s.create("AttackArea", figure);
    // The box is centred on its origin, so half its size is added to rest it on the ground and
    // start it at volumeReach. The default size and reach give a centre at height 0.9 and z 1.6,
    // covering 0.4 to 2.8 m ahead.
    volume->setLocalPosition({0, def.volumeSize.y * 0.5f, def.volumeReach + def.volumeSize.z * 0.5f});
    volume->add<eng::BoxCollider>(def.volumeSize)->setTrigger(true);
    weapon->attackArea = volume->add<AttackArea>();
    // The volume starts switched off, so it is not live before a swing.
    volume->setActive(false);

    for (const SwingDef& swing : def.swings) {
        EffectHit hit;
        hit.attachTo = figure;
        // Each swing owns its streak, so starting one variant does not move or restart the
        // particles of another.
        hit.effect = swingStreak(s, figure, def.streakColor);
        hit.animationName = swing.animation;
        hit.offset = swing.effectOffset;
        hit.rotation = eng::eulerDegrees(swing.effectEuler);
        hit.attackDuration = swing.attackDuration;
        weapon->effectHits.push_back(hit);
    }
    fighter.weapon = weapon;
    return weapon;
}

} // namespace Quorrel::Arena
