#pragma once
// The navigation module's public surface: geometry input, the mesh and its queries,
// path agents, the engine system that steps them, and the scene-object components.
#include "engine/nav/nav_agents.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
