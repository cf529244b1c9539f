#pragma once
// Builders of the arena modes' fighter templates: the fighter's parts around its avatar
// (health bar, ring, aim point, blood pool), and the melee weapon in its right hand with
// its hit volume and swing variants, or the gun there with its muzzle and tracer. A mode builds its templates
// once in its scene (inactive) and the arena clones them.
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/arena/melee_weapon.h"
#include "gameplay/arena/ranged_weapon.h"

namespace eng {
class Scene;
}

namespace Quorrel::Arena {

struct FighterPartsDef {
    std::string bodyTag = "Enemy";
    eng::Vec3 healthOffset{0, 2.25f, 0}; // m, the bar's bottom edge over the body
    eng::Color nameTagColor{1, 1, 1, 1};
    eng::Color ringColor = eng::Color::rgb(0xe23b3b, 0.55f);
    float ringRadius = 0.62f; // m
    float poolRadius = 0.85f; // m, the blood pool's full size
    float aimHeight = 1.1f;   // m, the aim point's height
};

// The fighter's parts under its (inactive) root: the avatar, bar, ring, aim point and pool.
void BuildFighterParts(eng::Scene& scene, Fighter& fighter, const FighterPartsDef& def);

// An inactive template root carrying a fighter of type F and its parts.
template <typename F = Fighter>
F* BuildFighterTemplate(eng::Scene& scene, std::string name, const FighterPartsDef& def) {
    eng::SceneObject* root = scene.create(std::move(name));
    root->setActive(false);
    F* fighter = root->add<F>();
    BuildFighterParts(scene, *fighter, def);
    return fighter;
}

struct SwingDef {
    std::string animation;                 // the avatar's animator state
    float attackDuration = 0.5f;           // s the hit volume is live
    eng::Vec3 effectOffset{0, 1.2f, 0.7f}; // m from the body, where the swing's streak flies
    eng::Vec3 effectEuler{0, 0, 0};        // degrees; the streak leaves along its local up
};

struct MeleeWeaponDef {
    eng::MeshPtr mesh; // the weapon's model, its grip at the origin, along +y
    eng::MaterialPtr material;
    eng::Vec3 gripEuler{90, 0, 0};          // degrees in the hand
    eng::Vec3 gripOffset{0, 0, 0};          // m in the hand
    eng::Vec3 volumeSize{1.6f, 1.8f, 2.4f}; // m, the hit box in front of the body
    float volumeReach = 0.4f;               // m from the body to the box's near face
    std::vector<SwingDef> swings;
    std::string holdState = "Hold_Melee"; // the arms' pose between swings
    std::string enemyTag = "Enemy";
    PlayerType enemyType = PlayerType::BOT;
    float damage = 4;
    float attackRange = 5;                     // m
    float timeBetweenUses = 0.2f;              // s
    std::string sfx = "swing", hitSfx = "hit"; // names in the mode's sound table
    eng::Color streakColor{1, 1, 1, 0.9f};
};

// The weapon in the fighter's right hand (the fighter's avatar must be built).
MeleeWeapon* AttachMeleeWeapon(eng::Scene& scene, Fighter& fighter, const MeleeWeaponDef& def);

struct RangedWeaponDef {
    eng::MeshPtr mesh; // the gun's model, its grip at the origin, the barrel along +z
    eng::MaterialPtr material;
    eng::Vec3 gripEuler{0, 0, 0};           // degrees in the hand
    eng::Vec3 gripOffset{0, 0, 0};          // m in the hand
    eng::Vec3 muzzleOffset{0, 0.08f, 0.5f}; // m from the grip, along the gun
    std::string holdState = "Hold_Rifle";   // the arms' pose while holding it
    int enemyLayer = 0;                     // physics layer of the targets
    PlayerType enemyType = PlayerType::BOT;
    float damage = 1;
    float attackRange = 5;        // m
    float timeBetweenUses = 0.2f; // s
    std::string sfx = "gun";      // the shot's name in the mode's sound table
    eng::Color tracerColor{1, 0.93f, 0.55f, 1};
    float tracerWidth = 0.1f; // m
};

// The gun in the fighter's right hand (the fighter's avatar must be built).
RangedWeapon* AttachRangedWeapon(eng::Scene& scene, Fighter& fighter, const RangedWeaponDef& def);

} // namespace Quorrel::Arena
