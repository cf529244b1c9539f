/*
 * Registers a factory that assembles the avatar: a root carrying Character, and a "Figure" child
 * carrying the physics body, visible parts, animator and puppet. The skins' body templates are
 * registered first. The factory then links the child's components into Character's fields, which
 * its methods work through.
 */
#include "gameplay/character/avatar_template.h"

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ragdoll/ragdoll.h"
#include "gameplay/avatar/avatar_figure.h"
#include "gameplay/character/character.h"
#include "gameplay/character/ragdoll_puppet.h"
#include "gameplay/character/stand_in_puppet.h"

namespace Quorrel {

void registerCharacterTemplates(const Data::SkinConfigs& table, const AvatarDef& def) {
    registerSkinBodies(table);
    const Data::SkinConfig skin = table.GetSkin(def.defaultSkin);
    // Captures copies of def and skin, so the factory does not depend on the caller's table or
    // definition staying alive.
    eng::Resources::global().addTemplate(Character::kTemplate, [def, skin] {
        auto root = std::make_unique<eng::SceneObject>("Avatar");
        auto* character = root->add<Character>();
        eng::SceneObject* figure = root->createChild("Figure");
        auto* body = figure->add<eng::Rigidbody>(
            eng::RigidbodyDef{.mass = def.mass, .constraints = eng::FreezeRotation});
        // The centre sits at half the height, 0.9 for the default 1.8, so the capsule's bottom
        // rests on the figure's origin.
        figure->add<eng::CapsuleCollider>(def.capsuleRadius, def.capsuleHeight, 1,
                                          eng::Vec3(0, def.capsuleHeight * 0.5f, 0));
        buildFigure(*figure, def.defaultSkin);
        figure->add<eng::Animator>(eng::AnimLibrary::global().controller("Character"));
        eng::Component* puppet = nullptr;
        if (def.ragdoll) {
            figure->add<eng::PuppetMaster>();
            figure->add<eng::BehaviourPuppet>();
            puppet = figure->add<RagdollPuppet>();
        } else {
            puppet = figure->add<StandInPuppet>();
        }
        // One component fills both the puppet and balanceBehaviour roles, whichever puppet was
        // chosen above. Character casts both references to PuppetLink.
        character->charRigidbody = body;
        character->puppet = puppet;
        character->balanceBehaviour = puppet;
        character->skinConfig = skin;
        character->skinId = skin.id;
        return root;
    });
}

} // namespace Quorrel
