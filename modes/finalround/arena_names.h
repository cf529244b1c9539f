#pragma once
// The final round's names for the arena kit's pieces (gameplay/arena): its fighters,
// weapons and camera are the shared ones with the final round's rules.
#include "gameplay/arena/arena_types.h"
#include "gameplay/arena/attack_area.h"
#include "gameplay/arena/camera_controller.h"
#include "gameplay/arena/effect_hit.h"
#include "gameplay/arena/fighter.h"
#include "gameplay/arena/melee_weapon.h"
#include "gameplay/arena/projectile.h"

namespace FinalRound {

using PlayerType = Quorrel::Arena::PlayerType;
using BOTState = Quorrel::Arena::BotState;
using PlayerController = Quorrel::Arena::Fighter;
using WeaponController = Quorrel::Arena::MeleeWeapon;
using AttackArea = Quorrel::Arena::AttackArea;
using EffectHit = Quorrel::Arena::EffectHit;
using CameraController = Quorrel::Arena::CameraController;
using Projectile = Quorrel::Arena::Projectile;

// The final round's camera zoom: 10 m close, 15 m when the duel spreads.
inline constexpr Quorrel::Arena::CameraDistanceRange kCameraRange{10, 15};

} // namespace FinalRound
