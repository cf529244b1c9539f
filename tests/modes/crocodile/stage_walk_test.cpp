// Every seat reaches every tooth on the stage's navigation mesh: a contestant walks round
// the crocodile, never through it, stops within arm's reach of the tooth, and walks back
// to the seat.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "modes/crocodile/crocodile_stage.h"

using namespace CrocodileDentist;
using eng::Vec3;

namespace {

float flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool inside(const Vec3& p, const Vec3& centre, const Vec3& half) {
    return std::abs(p.x - centre.x) < half.x && std::abs(p.z - centre.z) < half.z;
}

struct StageWalk : ::testing::Test {
    eng::Engine engine;
    eng::RenderWorld render{engine};
    eng::PhysicsWorld physics{engine};
    eng::NavSystem nav{engine};
    StageDef def;
    Stage stage;

    void SetUp() override {
        ASSERT_EQ(nav.build(StageNavGeometry(def), StageNavSettings()), eng::NavBuildStatus::Ok);
        eng::SceneRegistry::global().add("CrocodileWalk", 60, [](eng::Scene&) {});
        eng::Scene* scene = engine.scenes().loadImmediate("CrocodileWalk");
        stage = BuildStage(*scene, def);
    }
    // Walks until arrival (or 12 s); false when the walker stepped inside the crocodile.
    bool walk(eng::NavAgentComponent& agent, const Vec3& to) {
        agent.setDestination(to);
        bool clear = true;
        for (int f = 0; f < 60 * 12; ++f) {
            engine.tick(1.0 / 60.0);
            const Vec3 p = agent.object()->position();
            clear = clear && !inside(p, def.bodyCentre, def.bodyHalf - Vec3(0.1f)) &&
                    !inside(p, def.headCentre, def.headHalf - Vec3(0.1f));
            if (f > 2 && agent.remainingDistance() == 0 && !agent.hasPath()) break;
        }
        return clear;
    }
};

TEST_F(StageWalk, FromEverySeatToEveryToothAndBack) {
    for (size_t s = 0; s < stage.seats.size(); ++s) {
        const Vec3 seat = stage.seats[s]->position();
        for (size_t t = 0; t < stage.crocodile.teeth.size(); ++t) {
            eng::SceneObject* walker = stage.seats[s]->scene()->create("Walker");
            walker->setPosition(seat);
            auto* agent = walker->add<eng::NavAgentComponent>();
            agent->radius = def.walkerRadius;
            ASSERT_TRUE(agent->onMesh());
            const Vec3 tooth = stage.crocodile.teeth[t]->position();
            // On the floor under the tooth: the crocodile's back is no place to walk to.
            EXPECT_TRUE(walk(*agent, {tooth.x, 0, tooth.z}))
                << "seat " << s << " tooth " << t << " went through the crocodile";
            EXPECT_LT(flat(walker->position(), tooth), def.reach) << "seat " << s << " tooth " << t;
            EXPECT_TRUE(walk(*agent, seat));
            EXPECT_LT(flat(walker->position(), seat), 0.15f) << "seat " << s << " tooth " << t;
            eng::destroy(walker);
            engine.tick(1.0 / 60.0);
        }
    }
}

} // namespace
