#pragma once
// Offscreen pictures of a mode's stage built alone, with no run around it: a phone-sized
// presenter, a gameplay world, a sun and the main camera. A fixture derives from it with
// its picture folder and sun, calls StageShots::SetUp() first in its own SetUp and returns
// when that skipped or failed. Pictures go to <build>/screenshots/<folder>/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/render.h"
#include "gameplay/gameplay_world.h"

namespace testing_support {

class StageShots : public ::testing::Test {
  protected:
    static constexpr int kW = 540, kH = 960; // a phone held upright

    StageShots(const std::string& folder, const eng::Vec3& sunDirection)
        : dir(std::string(QUORREL_BINARY_DIR) + "/screenshots/" + folder), sunDirection_(sunDirection) {}

    void SetUp() override {
        if (!eng::OffscreenPresenter::displayAvailable())
            GTEST_SKIP() << "no surfaceless EGL display can be made here";
        ASSERT_TRUE(presenter.open(kW, kH).ok);
        world = std::make_unique<gameplay_test::World>();
        presenter.pumpEvents(world->engine.input());
        std::filesystem::create_directories(dir);
        eng::SceneObject* sun = world->scene->create("Sun");
        sun->setRotation(eng::lookRotation(glm::normalize(sunDirection_)));
        sun->add<eng::DirectionalLight>();
        camera = world->scene->create("Main Camera")->add<eng::Camera>();
    }
    bool setUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    // Renders the camera's view, writes it to <dir>/<name> and returns the pixels.
    eng::Image shoot(const std::string& name) {
        presenter.renderer()->render(*camera, nullptr);
        EXPECT_TRUE(presenter.screenshot(dir + "/" + name).ok);
        return presenter.renderer()->readPixels();
    }

    eng::OffscreenPresenter presenter;
    std::unique_ptr<gameplay_test::World> world;
    eng::Camera* camera = nullptr;
    std::string dir;

  private:
    eng::Vec3 sunDirection_;
};

} // namespace testing_support
