#pragma once
// The slap scene's two contestants, until the shared avatar lands: chunky low-poly figures
// built from primitives with the avatar's part names ("Body", "Head", "Char_Hair_Short"),
// and a right arm on a shoulder pivot so the scene can swing it. The scene builds its
// figures only through FigureMaker, so swapping in the avatar is a change of one function.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace SlapPaper {

struct FigureDef {
    std::string name = "Figure";
    eng::Color skin = eng::Color::rgb(0xf2c29b);
    eng::Color tracksuit = eng::Color::rgb(0x2f9e8f);
    eng::Color trim = eng::Color::rgb(0xffffff);
    eng::Color hair = eng::Color::rgb(0x3a2a20);
    float height = 1.7f; // metres, feet to crown
};

struct Figure {
    eng::SceneObject* root = nullptr;     // feet on the ground, facing +z
    eng::SceneObject* rightArm = nullptr; // pivot at the shoulder; the arm hangs along -y
    eng::SceneObject* head = nullptr;
};

using FigureMaker = std::function<Figure(eng::Scene&, const FigureDef&, eng::SceneObject* parent)>;

// The procedural stand-in.
Figure MakeStandInFigure(eng::Scene& scene, const FigureDef& def, eng::SceneObject* parent);

} // namespace SlapPaper
