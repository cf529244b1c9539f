// Draws pose strips of states for looking at: anim_pose_sheet OUT_DIR FRAMES STATE...
// Each strip shows FRAMES poses over one length of the state, front and side views.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/library.h"
#include "pose_sheet.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: anim_pose_sheet OUT_DIR FRAMES STATE...\n");
        return 2;
    }
    eng::AnimLibrary lib;
    lib.loadFolder(std::string(QUORREL_SOURCE_DIR) + "/assets/Anim");
    const auto controller = lib.controller("Character");
    const int frames = std::max(1, std::atoi(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const std::string state = argv[i];
        const std::string path = std::string(argv[1]) + "/" + state + ".png";
        if (!animtest::writePng(animtest::poseSheet(controller, state, frames, 0), path))
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    return 0;
}
