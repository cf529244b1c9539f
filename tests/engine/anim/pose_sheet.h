#pragma once
// Test helper: draws a figure's skeleton as lines into an image, a front view and a side
// view per frame, so a clip's motion can be looked at without the renderer.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/image.h"

namespace animtest {

// Draws the skeleton's current pose into the cell at (cellX, 0): front view on the left
// half, side view (facing right) on the right half. The cell is cellW x image height.
void drawSkeleton(eng::Image& image, const eng::Skeleton& skeleton, int cellX, int cellW);

// Plays `state` on a fresh humanoid with the given controller and draws `frames` evenly
// spaced poses over `seconds` (0: one length of the state) into one strip.
eng::Image poseSheet(const std::shared_ptr<const eng::Controller>& controller, const std::string& state,
                     int frames, float seconds);

bool writePng(const eng::Image& image, const std::string& path);

} // namespace animtest
