#pragma once
// Test helper: draws a puppet's muscle bodies as lines into an image (front and side
// views), so a fall or a get-up can be looked at without the renderer.
#include <string>

#include "engine/core/image.h"
#include "engine/ragdoll/puppet_master.h"

namespace ragdoll_test {

// Draws every muscle's long axis and outline into the cell at (cellX, 0) of width cellW:
// side view (+z to the right) on the left half, front view (+x to the right) on the
// right, both centred on `centre` (world metres).
void sketchPuppet(eng::Image& image, const eng::PuppetMaster& puppet, int cellX, int cellW,
                  const eng::Vec3& centre);

bool writePng(const eng::Image& image, const std::string& path);

} // namespace ragdoll_test
