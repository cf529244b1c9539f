#pragma once
// The "SlapPaper" scene: the stage, the two contestants, the camera and its three shots,
// and the screen-space UI with the hit button and the meter.
#include "engine/core/scene.h"
#include "modes/slappaper/stand_in_figure.h"

namespace SlapPaper {

inline constexpr const char* kSceneName = "SlapPaper";

// Builds the scene; figures come from makeFigure (the stand-in unless told otherwise).
void BuildScene(eng::Scene& scene, const FigureMaker& makeFigure = MakeStandInFigure);
// The UI under the scene's canvas root; returns the root.
eng::SceneObject* BuildUi(eng::Scene& scene);

} // namespace SlapPaper
