#pragma once
// The candy mode's scene "DalgonaCandy": a camera looking along x at a candy on a tray in
// the plane x = 1.11, the four authored candies, the needle, crumbs, the progress bar and
// the hand hint, and the controller wired to all of it.
#include "engine/core/scene.h"

namespace Dalgona_Candy {

inline constexpr const char* kSceneName = "DalgonaCandy";

void BuildDalgonaScene(eng::Scene& scene);
// Registers the scene under its table name (call once at start-up).
void Register();

} // namespace Dalgona_Candy
