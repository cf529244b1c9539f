/*
 * Runs scene objects and components through their life in a small engine: hooks, deferred
 * destruction, hierarchy, cloning, pooling and tweens. Probes write their hooks to one shared log,
 * and a test advances the engine by single ticks, which start and update components and carry out
 * queued destruction at the end. Templates are objects built outside a scene; instantiating one
 * copies it in, and references into the template must then lead into the copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/pool.h"
#include "engine/core/resources.h"
#include "engine/core/tween.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

// Logs each hook as its id and the hook's name. The id is copied with the component, so clones log
// under the id given to their template.
struct Probe : ComponentOf<Probe> {
    std::string id = "p";
    // No hook touches this, so the value found in a clone must have come from the template.
    int authored = 0;
    Ref<SceneObject> target;
    void onCreate() override { gLog.push_back(id + ":create"); }
    void onEnable() override { gLog.push_back(id + ":enable"); }
    void onStart() override { gLog.push_back(id + ":start"); }
    void onUpdate(float) override { gLog.push_back(id + ":update"); }
    void onDisable() override { gLog.push_back(id + ":disable"); }
    void onDestroy() override { gLog.push_back(id + ":destroy"); }
};

struct ObjectTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        // The log outlives each fixture, so entries from an earlier test have to go before this
        // one builds anything.
        gLog.clear();
        SceneRegistry::global().add("ObjectTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("ObjectTest");
    }
    void frame() { engine.tick(1.0f / 60.0f); }
};

} // namespace

TEST_F(ObjectTest, LifecycleHooksRunInOrder) {
    SceneObject* o = scene->create("o");
    o->add<Probe>();
    frame();
    // Switching off and on again logs a second enable but no second start; start runs once in a
    // component's life here.
    o->setActive(false);
    o->setActive(true);
    destroy(o);
    EXPECT_FALSE(gLog.empty());
    // The object is already queued for destruction, yet it still gets this frame's update. Disable
    // and destroy come after it.
    frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:update", "p:disable",
                                              "p:enable", "p:update", "p:disable", "p:destroy"}));
}

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = scene->create("o");
    // Only the parent is destroyed below, so the references and the log show that the child and
    // its component go with it.
    SceneObject* child = o->createChild("child");
    Probe* p = child->add<Probe>();
    Ref<SceneObject> ref(o);
    Ref<Probe> pref(p);
    destroy(o);
    // Still there until the frame ends.
    EXPECT_EQ(scene->findRoot("o"), o);
    EXPECT_TRUE(ref);
    frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(scene->findRoot("o"), nullptr);
    EXPECT_EQ(gLog.back(), "p:destroy");
}

TEST_F(ObjectTest, DestroyingTheSameObjectTwiceInAFrameFreesItOnce) {
    SceneObject* o = scene->create("twice");
    o->createChild("child")->add<Probe>();
    destroy(o);
    destroy(o);
    // The child would go with its parent anyway, so this is a third route to the same probe, whose
    // destroy hook must still run once.
    destroy(o->findChild("child"));
    frame();
    EXPECT_EQ(scene->findRoot("twice"), nullptr);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "p:destroy"), 1);
    // The same when the scene itself goes at the end.
    destroy(scene->create("last"));
}

TEST_F(ObjectTest, WorldAndLocalTransformsFollowTheParent) {
    SceneObject* parent = scene->create("parent");
    parent->setPosition({10, 0, 0});
    parent->setEuler({0, 90, 0});
    SceneObject* child = parent->createChild("child");
    child->setLocalPosition({0, 0, 2});
    const Vec3 p = child->position();
    // The parent's yaw of 90 turns local z into world x, so the child's offset of 2 lands at 10 +
    // 2 = 12.
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    const Vec3 back = parent->inverseTransformPoint(p);
    EXPECT_NEAR(back.z, 2, 1e-4);
    // Reparenting with worldStays keeps the world pose.
    child->setParent(nullptr);
    EXPECT_NEAR(child->position().x, 12, 1e-4);
    EXPECT_NEAR(child->forward().x, 1, 1e-4);
}

TEST_F(ObjectTest, FindsByNamePathAndComponentUpAndDown) {
    SceneObject* root = scene->create("Root");
    SceneObject* a = root->createChild("A");
    SceneObject* b = a->createChild("B");
    Probe* pb = b->add<Probe>();
    EXPECT_EQ(root->findPath("A/B"), b);
    EXPECT_EQ(root->findDeep("B"), b);
    EXPECT_EQ(root->getInChildren<Probe>(), pb);
    EXPECT_EQ(b->getInParent<Probe>(), pb);
    EXPECT_EQ(b->root(), root);
    EXPECT_EQ(scene->findComponent<Probe>(), pb);
    // B itself stays switched on: an inactive ancestor is enough to hide its components, unless
    // the search asks for inactive ones too.
    a->setActive(false);
    EXPECT_EQ(root->getInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->getInChildren<Probe>(true), pb);
}

TEST_F(ObjectTest, SiblingOrderCanBeChanged) {
    SceneObject* root = scene->create("Root");
    SceneObject* a = root->createChild("A");
    SceneObject* b = root->createChild("B");
    SceneObject* c = root->createChild("C");
    // The order goes from A, B, C to C, A, B, and after the next move to C, B, A.
    c->setAsFirstSibling();
    EXPECT_EQ(root->child(0), c);
    a->setAsLastSibling();
    EXPECT_EQ(root->child(2), a);
    EXPECT_EQ(b->siblingIndex(), 1);
}

TEST_F(ObjectTest, TemplatesCloneComponentsWithAuthoredValuesAndRemapInnerReferences) {
    auto tmpl = std::make_unique<SceneObject>("Enemy");
    SceneObject* head = tmpl->createChild("Head");
    Probe* p = tmpl->add<Probe>();
    p->id = "tmpl";
    p->authored = 42;
    // This points at a child of the template, so a plain copy would leave every clone aiming at
    // the template's head.
    p->target = head;
    frame();
    EXPECT_TRUE(gLog.empty()); // templates outside a scene receive no hooks

    SceneObject* a = scene->instantiate(*tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    SceneObject* b = scene->instantiate(*tmpl);
    Probe* pa = a->get<Probe>();
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->authored, 42);
    EXPECT_EQ(pa->target.get(), a->findChild("Head"));
    EXPECT_NE(pa->target.get(), b->get<Probe>()->target.get());
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    // No frame has run since the clones were made, so start is not in the log yet.
    EXPECT_EQ(gLog, (std::vector<std::string>{"tmpl:create", "tmpl:enable", "tmpl:create", "tmpl:enable"}));
}

namespace {

// References held every way a component holds them: alone, in a list, inside a struct,
// to objects and to components, inside the template and outside it.
struct Wiring : ComponentOf<Wiring> {
    struct Pair {
        Ref<SceneObject> object;
        Ref<Probe> probe;
    };
    Ref<Probe> probe;
    std::vector<Ref<SceneObject>> parts;
    Pair pair;
    Ref<SceneObject> outside;
};

// A copy that builds its list through temporaries and a reallocation.
struct Rebuilt : ComponentOf<Rebuilt> {
    std::vector<Ref<SceneObject>> parts;
    Rebuilt() = default;
    // The list starts empty and grows without a reserve, so its elements are relocated as it
    // fills, and each temporary dies inside the loop. Remapping has to reach the references that
    // survive, not the places where copies first stood.
    Rebuilt(const Rebuilt& o) : ComponentOf<Rebuilt>(o) {
        for (const Ref<SceneObject>& r : o.parts) {
            Ref<SceneObject> temporary = r;
            parts.push_back(temporary);
        }
    }
};

} // namespace

TEST_F(ObjectTest, EveryReferenceIntoTheTemplateFollowsTheCloneWithoutAList) {
    SceneObject* outside = scene->create("Outside");
    auto tmpl = std::make_unique<SceneObject>("Figure");
    SceneObject* arm = tmpl->createChild("Arm");
    SceneObject* hand = arm->createChild("Hand");
    Probe* probe = hand->add<Probe>();
    Wiring* w = tmpl->add<Wiring>();
    w->probe = probe;
    // Inner and outer targets share one list: the first two must follow the clone and the third
    // must stay.
    w->parts = {arm, hand, outside};
    w->pair = {hand, probe};
    w->outside = outside;
    Rebuilt* rebuilt = arm->add<Rebuilt>();
    rebuilt->parts = {arm, hand, outside, tmpl.get()};

    // Both copies are made before either is checked, so the second clone must not disturb the
    // references in the first.
    for (SceneObject* copy : {scene->instantiate(*tmpl), scene->instantiate(*tmpl)}) {
        SceneObject* cArm = copy->findChild("Arm");
        SceneObject* cHand = cArm->findChild("Hand");
        const Wiring* cw = copy->get<Wiring>();
        EXPECT_EQ(cw->probe.get(), cHand->get<Probe>());
        EXPECT_EQ(cw->parts, (std::vector<Ref<SceneObject>>{cArm, cHand, outside}));
        EXPECT_EQ(cw->pair.object.get(), cHand);
        EXPECT_EQ(cw->pair.probe.get(), cHand->get<Probe>());
        EXPECT_EQ(cw->outside.get(), outside);
        // The last entry was the template's root, which becomes the copy itself, even though this
        // component sits on a child.
        EXPECT_EQ(cArm->get<Rebuilt>()->parts, (std::vector<Ref<SceneObject>>{cArm, cHand, outside, copy}));
    }
    // The template keeps its own references.
    EXPECT_EQ(w->parts[1].get(), hand);
    EXPECT_EQ(rebuilt->parts[3].get(), tmpl.get());
}

TEST_F(ObjectTest, AReferenceCopiedOutsideACloneIsNotRewritten) {
    auto tmpl = std::make_unique<SceneObject>("Figure");
    SceneObject* head = tmpl->createChild("Head");
    Ref<SceneObject> kept(head);
    SceneObject* copy = scene->instantiate(*tmpl);
    // This copy is made after instantiate has returned, so the rewriting must have ended with the
    // clone, though the same template object is named.
    Ref<SceneObject> later = kept;
    EXPECT_EQ(later.get(), head);
    EXPECT_NE(copy->findChild("Head"), head);
}

#ifndef NDEBUG
// Debug builds catch what cannot follow a clone: a raw pointer into the template.
TEST_F(ObjectTest, ARawPointerIntoTheTemplateIsCaughtWhenCloned) {
    struct Raw : ComponentOf<Raw> {
        SceneObject* part = nullptr;
    };
    auto tmpl = std::make_unique<SceneObject>("Figure");
    tmpl->add<Raw>()->part = tmpl->createChild("Arm");
    EXPECT_DEATH(scene->instantiate(*tmpl), "points into its template");
}
#endif

TEST_F(ObjectTest, ResourcesBuildATemplateOnceAndPoolsReuseDespawned) {
    int built = 0;
    Resources::global().addTemplate("Test/Bullet", [&built] {
        ++built;
        return std::make_unique<SceneObject>("Bullet");
    });
    const SceneObject* t = Resources::global().loadTemplate("Test/Bullet");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::global().loadTemplate("Test/Bullet"), t);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Resources::global().loadTemplate("Test/Missing"), nullptr);

    SpawnPool& pool = SpawnPools::global().add("bullets", *scene, *t);
    SceneObject* first = pool.spawn({0, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject* second = pool.spawn({1, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_NE(first, second);
    EXPECT_TRUE(pool.despawn(first));
    // The despawned object comes back instead of a new one, and it takes the new position rather
    // than the one it had before.
    EXPECT_EQ(pool.spawn({5, 0, 0}, Quat(1, 0, 0, 0)), first);
    EXPECT_EQ(first->position(), Vec3(5, 0, 0));
    pool.despawnAll();
    EXPECT_EQ(pool.spawnedCount(), 0u);
    // Both registries are global and outlive the test, while the pool was made for this scene and
    // the builder captures a local by reference. The pool goes before the template it was made
    // from.
    SpawnPools::global().removeScene(*scene);
    Resources::global().clearTemplates();
}

TEST_F(ObjectTest, DestroyingAnObjectKillsTweensAimedAtItOrItsComponents) {
    SceneObject* o = scene->create("o");
    Probe* p = o->add<Probe>();
    SceneObject* other = scene->create("other");
    float a = 0, b = 0;
    engine.tweens().to(&a, 1.0f, TweenDef{.duration = 1, .target = o});
    engine.tweens().to(&b, 1.0f, TweenDef{.duration = 1, .target = p});
    TweenHandle kept = engine.tweens().to(&b, 1.0f, TweenDef{.duration = 1, .target = other});
    destroy(o);
    frame();
    // The target decides, not the float being changed: two tweens write to b, and only the one
    // aimed at the surviving object remains.
    EXPECT_EQ(engine.tweens().activeCount(), 1u);
    EXPECT_TRUE(engine.tweens().isActive(kept));
}

namespace {
// On its end, destroys another component: a weld that takes its partner with it.
struct Partner : ComponentOf<Partner> {
    // A Ref and not a raw pointer, because the other component may already have been freed when
    // the hook runs.
    Ref<Component> other;
    void onDestroy() override { destroy(other.get()); }
};
} // namespace

TEST_F(ObjectTest, DestroysQueuedFromOnDestroyAreSafeWhenTheirTargetGoesToo) {
    // Both objects go in one flush: each one's onDestroy queues the other's component
    // (one in a later subtree, one in the same subtree, one already gone).
    SceneObject* a = scene->create("a");
    SceneObject* b = scene->create("b");
    Partner* pa = a->add<Partner>();
    Partner* pb = b->add<Partner>();
    Probe* inner = a->createChild("inner")->add<Probe>();
    pa->other = pb;
    pb->other = inner;
    destroy(a);
    destroy(b);
    frame();
    EXPECT_EQ(scene->rootCount(), 0u);
    // And through a whole scene going away.
    SceneRegistry::global().add("Welds", 5, [](Scene& s) {
        Partner* x = s.create("x")->add<Partner>();
        Partner* y = s.create("y")->add<Partner>();
        // Each names the other, so whichever goes first queues a partner that is going as well.
        x->other = y;
        y->other = x;
    });
    engine.scenes().loadImmediate("Welds");
    // The unload is only requested here; the operation is expected to be done after the next
    // frame.
    SceneOpPtr op = engine.scenes().unload("Welds");
    frame();
    EXPECT_TRUE(op->isDone);
}
