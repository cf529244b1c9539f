#pragma once
// A headless engine with an audio system on the null device, a scratch folder, and test
// clips written into it. Frames tick at a fixed 1/60 s; before each one the test waits
// for the decode thread to be as far ahead as it goes, so what a frame shows never
// depends on the machine's speed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/scene.h"
#include "engine/media/media.h"
#include "support/test_media.h"

namespace mediatest {

using namespace eng;
using eng::test::Rgb;

inline constexpr double kFrame = 1.0 / 60.0;

struct MediaFixture : ::testing::Test {
    Engine engine;
    AudioSystem audio{engine, {.backend = AudioBackend::Null}};
    Scene* scene = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("quorrel_media_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir);
        SceneRegistry::global().add("MediaTest", 0, [](Scene&) {});
        scene = engine.scenes().loadImmediate("MediaTest");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string clip(const std::string& name, eng::test::TestClipDef def) {
        def.path = (dir / name).string();
        const std::string error = eng::test::writeTestClip(def);
        EXPECT_EQ(error, "") << "the test clip was not written";
        return def.path;
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // One frame, once the player's decode thread has done what it can.
    void tick(VideoPlayer* player) {
        if (VideoStream* s = player ? player->stream() : nullptr) {
            EXPECT_TRUE(s->waitUntilBuffered(std::chrono::seconds(20))) << "the decode thread did not answer";
        }
        engine.tick(kFrame);
    }
};

// The colour in the middle of the image.
inline Rgb centre(const Image& image) {
    const uint8_t* p = image.pixel(image.width / 2, image.height / 2);
    return {p[0], p[1], p[2]};
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance = 16) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

} // namespace mediatest
