// Finding components by type: a base finds a derived component, an interface finds the
// right part of a component that has several bases, and the answers stay right for every
// object of a concrete type once the first one has been asked.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Counter {
    virtual ~Counter() = default;
    int count = 7;
};

struct Base : ComponentOf<Base> {};
// Two interfaces before the component base: the interface parts sit away from the start.
struct Derived : Listener, Counter, Base {
    Listener** foundAsItGoes = nullptr; // what its object finds while it is destroyed
    std::unique_ptr<Component> clone() const override { return std::make_unique<Derived>(*this); }
    void onDestroy() override {
        if (foundAsItGoes) *foundAsItGoes = object()->get<Listener>();
    }
};
struct Other : ComponentOf<Other> {};
struct Unused : ComponentOf<Unused> {};

struct ComponentLookup : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        SceneRegistry::global().add("ComponentLookup", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("ComponentLookup");
    }
};

} // namespace

TEST_F(ComponentLookup, BasesInterfacesAndExactTypesFindTheirComponentOnEveryObject) {
    // The second object puts them in the other order: answers come from the type, not the slot.
    SceneObject* first = scene->create("first");
    Other* o1 = first->add<Other>();
    Derived* d1 = first->add<Derived>();
    SceneObject* second = scene->create("second");
    Derived* d2 = second->add<Derived>();
    Other* o2 = second->add<Other>();
    for (int pass = 0; pass < 2; ++pass) { // the second pass reads what the first one learned
        for (auto [object, derived, other] : {std::tuple{first, d1, o1}, std::tuple{second, d2, o2}}) {
            EXPECT_EQ(object->get<Derived>(), derived);
            EXPECT_EQ(object->get<Base>(), static_cast<Base*>(derived));
            EXPECT_EQ(object->get<Listener>(), static_cast<Listener*>(derived));
            EXPECT_EQ(object->get<Counter>(), static_cast<Counter*>(derived));
            EXPECT_EQ(object->get<Counter>()->count, 7);
            EXPECT_EQ(object->get<const Counter>(), static_cast<const Counter*>(derived));
            EXPECT_EQ(object->get<Other>(), other);
            EXPECT_EQ(object->get<Component>(), object->component(0));
            EXPECT_EQ(object->get<Unused>(), nullptr);
        }
    }
    std::vector<Base*> bases;
    second->getAll(bases);
    EXPECT_EQ(bases, std::vector<Base*>{d2});
    EXPECT_EQ(componentCast<Listener>(nullptr), nullptr);
}

TEST_F(ComponentLookup, AComponentBeingDestroyedIsNoLongerFound) {
    SceneObject* o = scene->create("o");
    Derived* gone = o->add<Derived>();
    Derived* kept = o->add<Derived>();
    Listener* found = nullptr;
    gone->foundAsItGoes = &found;
    EXPECT_EQ(o->get<Listener>(), static_cast<Listener*>(gone));
    destroy(gone); // at the end of the frame
    EXPECT_EQ(o->get<Listener>(), static_cast<Listener*>(gone));
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(found, static_cast<Listener*>(kept));
    EXPECT_EQ(o->componentCount(), 1u);
    EXPECT_EQ(o->get<Base>(), static_cast<Base*>(kept));
}
