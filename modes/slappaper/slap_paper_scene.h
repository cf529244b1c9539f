#pragma once
// The "SlapPaper" scene: the stage, the two contestants, the camera and its three shots,
// and the screen-space UI with the hit button and the meter.
#include "engine/core/scene.h"

namespace SlapPaper {

inline constexpr const char* kSceneName = "SlapPaper";

// Builds the scene (the contestants are the shared avatar).
void BuildScene(eng::Scene& scene);
// The UI under the scene's canvas root; returns the root.
eng::SceneObject* BuildUi(eng::Scene& scene);

} // namespace SlapPaper
