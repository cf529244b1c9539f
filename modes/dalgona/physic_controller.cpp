/*
 * Makes a rigid fragment of each child and switches the whole set between held still and thrown
 * apart. onCreate records the children's world poses, so they must be in place before it runs.
 * Break frees the fragments and Reset returns them to those poses. The lists run in parallel, one
 * index per child, and must stay in step.
 */
#include "modes/dalgona/physic_controller.h"

#include "engine/physics/collider.h"
#include "engine/render/components.h"

namespace Dalgona_Candy {

void DalgonaCandy_PhysicController::onCreate() {
    for (size_t i = 0; i < object()->childCount(); ++i) {
        eng::SceneObject* f = object()->child(i);
        objPhysics.push_back(f);
        defaultPosition.push_back(f->position());
        defaultAngle.push_back(f->euler());
        f->setLayer(kFragmentLayer);
        eng::Vec3 size{0.05f, 0.05f, 0.05f}, centre{0, 0, 0};
        if (auto* r = f->get<eng::MeshRenderer>(); r && r->mesh) {
            // Each side is at least 2 cm, so a flat mesh still gets a box with some thickness.
            size = glm::max(r->mesh->bounds().max - r->mesh->bounds().min, eng::Vec3(0.02f));
            centre = r->mesh->bounds().center();
        }
        auto* box = f->add<eng::BoxCollider>(size, centre);
        box->setEnabled(false);
        rigids.push_back(
            f->add<eng::Rigidbody>(eng::RigidbodyDef{.mass = 1, .angularDrag = 0.2f, .isKinematic = true}));
    }
}

void DalgonaCandy_PhysicController::Reset() {
    broken_ = false;
    for (size_t i = 0; i < objPhysics.size(); ++i) {
        eng::SceneObject* f = objPhysics[i].get();
        if (!f) continue;
        f->setPositionAndRotation(defaultPosition[i], eng::eulerDegrees(defaultAngle[i]));
        if (eng::Rigidbody* b = rigids[i].get()) {
            b->setVelocity({0, 0, 0});
            b->setAngularVelocity({0, 0, 0});
            b->setKinematic(true);
        }
        if (auto* box = f->get<eng::BoxCollider>()) box->setEnabled(false);
    }
}

void DalgonaCandy_PhysicController::Break(eng::Random& random) {
    broken_ = true;
    for (size_t i = 0; i < objPhysics.size(); ++i) {
        eng::SceneObject* f = objPhysics[i].get();
        eng::Rigidbody* b = rigids[i].get();
        if (!f || !b) continue;
        if (auto* box = f->get<eng::BoxCollider>()) box->setEnabled(true);
        // Must come before the push, since a kinematic body does not respond to forces.
        b->setKinematic(false);
        const eng::Vec3 push{float(random.range(-100, 100)), float(random.range(-100, 100)),
                             float(random.range(-100, 100))};
        b->addForce(push);
    }
}

} // namespace Dalgona_Candy
