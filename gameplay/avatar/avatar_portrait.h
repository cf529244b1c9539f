#pragma once
// Pictures of a contestant drawn from its own parts: the body, head, hair and bib meshes
// in the standing pose with the skin's atlas in an outfit, lit like the stage. The shop's
// tiles and the gift popup use them, so a picture always shows what the figure wears.
#include <cstdint>
#include <memory>

#include "engine/core/image.h"

namespace Quorrel {

struct PortraitView {
    int width = 160, height = 160; // image pixels
    float bottom = 0.98f;          // metres above the feet at the picture's bottom edge
    float top = 1.9f;              // ... and at its top edge; the width follows the aspect
    float yaw = 20;                // degrees the figure turns to the viewer's left
    int32_t bibNumber = 456;
};

// A picture with a clear background; nothing is cached here.
std::shared_ptr<eng::Image> paintPortrait(int32_t skinId, int32_t outfitId, const PortraitView& view);

} // namespace Quorrel
