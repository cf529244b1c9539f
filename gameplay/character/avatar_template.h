#pragma once
// Registers the contestant templates with eng::Resources: "Character/Avatar" (the avatar
// every mode spawns, dressed as the Classic skin until told otherwise) and each skin's
// body template named by the table (what the dressing routines copy from).
#include "data/tables/skin_config.h"

namespace Quorrel {

// Authored numbers of the avatar.
struct AvatarDef {
    float mass = 60;            // kg of the root body
    float capsuleRadius = 0.3f; // m
    float capsuleHeight = 1.8f; // m, standing on the root's origin
    int32_t defaultSkin = 13;   // the look before any dressing
    // The figure wears the active ragdoll; false gives the animation-only stand-in
    // (rule tests that must not depend on the physical puppet).
    bool ragdoll = true;
};

// Safe to call again (a new table replaces the skins' entries).
void registerCharacterTemplates(const Data::SkinConfigs& table, const AvatarDef& def = {});

} // namespace Quorrel
