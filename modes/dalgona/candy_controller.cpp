/*
 * Gathers a candy's parts and switches them between whole and broken. EditorInit must run first,
 * as the other methods work on the references it stores; onCreate then records the rest poses that
 * Init restores. BreakCandy is undone by Init, which can be called again for each attempt.
 */
#include "modes/dalgona/candy_controller.h"

#include "engine/core/engine.h"
#include "engine/core/tween.h"

namespace Dalgona_Candy {

// The lists are cleared first, so a second call adds no duplicates. A missing part is skipped, and
// the later methods check each reference before use.
void DalgonaCandy_CandyController::EditorInit() {
    eng::SceneObject* o = object();
    transformBase = o->findChild("Base");
    transformInner = o->findChild("Inner");
    Inner_Collider = o->findChild("Inner_Collider");
    layers.clear();
    physics.clear();
    if (eng::SceneObject* st = o->findChild("st"))
        if (auto* l = st->get<DalgonaCandy_CandyLayer>()) layers.push_back(l);
    for (eng::SceneObject* part : {transformBase.get(), transformInner.get()})
        if (part)
            if (auto* p = part->get<DalgonaCandy_PhysicController>()) physics.push_back(p);
    cracks.clear();
    if (eng::SceneObject* c = o->findChild("Cracks"))
        for (size_t i = 0; i < c->childCount(); ++i)
            cracks.push_back(c->child(i));
}

void DalgonaCandy_CandyController::onCreate() {
    // Has to happen before anything moves the parts, since Init treats these poses as home.
    if (eng::SceneObject* b = transformBase.get()) {
        defaultBasePosition = b->localPosition();
        defaultBaseAngle = b->localEuler();
    }
    if (eng::SceneObject* i = transformInner.get()) {
        defaultInnerPosition = i->localPosition();
        defaultInnerAngle = i->localEuler();
    }
}

void DalgonaCandy_CandyController::Init() {
    eng::TweenManager& tweens = engine().tweens();
    // A tween left running could move the parts again after their poses are restored below.
    tweens.killAll(transformBase.get());
    tweens.killAll(transformInner.get());
    // -1 means no crack yet; the game counts cracks as crackIndex + 1.
    crackIndex = -1;
    HideCracks();
    for (auto& ref : layers)
        if (DalgonaCandy_CandyLayer* l = ref.get()) {
            l->object()->setActive(true);
            l->Init();
        }
    if (eng::SceneObject* b = transformBase.get()) {
        b->setLocalPosition(defaultBasePosition);
        b->setLocalEuler(defaultBaseAngle);
    }
    if (eng::SceneObject* i = transformInner.get()) {
        i->setLocalPosition(defaultInnerPosition);
        i->setLocalEuler(defaultInnerAngle);
    }
    for (auto& p : physics)
        if (p) p->Reset();
    if (Inner_Collider) Inner_Collider->setActive(true);
}

int DalgonaCandy_CandyController::PieceCount() const {
    int n = 0;
    for (const auto& l : layers)
        if (l) n += int(l->PieceCount());
    return n;
}

void DalgonaCandy_CandyController::HideLayers() {
    for (auto& l : layers)
        if (l) l->object()->setActive(false);
}

void DalgonaCandy_CandyController::HideCracks() {
    for (auto& c : cracks)
        if (c) c->setActive(false);
}

// Leaves crackIndex as it is, so the crack count still holds after the break until Init resets it.
void DalgonaCandy_CandyController::BreakCandy(eng::Random& random) {
    for (auto& p : physics)
        if (p) p->Break(random);
    HideLayers();
    HideCracks();
    if (Inner_Collider) Inner_Collider->setActive(false);
}

} // namespace Dalgona_Candy
