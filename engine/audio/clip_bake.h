#pragma once
// Clips made by code and kept in the bake cache (engine/core/bake_cache.h): the first run
// makes them, later runs of the same build read them back, bit for bit.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

// The clips kept under name at version, else make()'s, which are then kept. Any thread.
std::vector<ClipRef> bakedClips(std::string_view name, uint32_t version,
                                const std::function<std::vector<ClipRef>()>& make);

} // namespace eng
