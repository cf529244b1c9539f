#pragma once
// Internal: the Recast pipeline that turns a triangle soup into Detour tile data.
#include <cstdint>

#include "engine/nav/nav_mesh.h"

namespace eng::nav_detail {

struct TileData {
    unsigned char* data = nullptr; // dtAlloc'd; ownership passes to dtNavMesh
    int size = 0;
    int polygons = 0;
};

// Validates the input, voxelises it and builds one Detour tile. Logs the reason on
// failure; data stays null then.
NavBuildStatus buildTile(const NavGeometry& geometry, const NavBuildSettings& settings, TileData& out);

} // namespace eng::nav_detail
