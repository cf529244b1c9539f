#pragma once
// The demo's UI: a panel with a button, a toggle and rich text over the stage, and name
// tags over two of its props. The button bursts the sparks; the toggle floats the ball.
#include "engine/ui/ui.h"
#include "tools/demo/demo_scene.h"

namespace demo {

struct Panel {
    eng::SceneObject* canvas = nullptr;
    eng::Button* button = nullptr;
    eng::UIImage* buttonImage = nullptr;
    eng::Toggle* toggle = nullptr;
    eng::Text* title = nullptr;
    int clicks = 0;
};

// Builds the panel and the name tags for stage; the returned panel must outlive the scene.
void buildPanel(eng::Scene& scene, Stage& stage, Panel& panel);

} // namespace demo
