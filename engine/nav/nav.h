#pragma once
// The navigation module's public surface: geometry input, the mesh and its queries,
// and path agents.
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
