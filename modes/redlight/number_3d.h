#pragma once
// The three-digit bib number worn on a runner's back: three mesh holders (hundreds, tens,
// ones) that each show one of ten digit meshes. Numbers below 100 show leading zeros.
#include <array>

#include "engine/core/object.h"
#include "engine/render/components.h"

namespace RedLightGreenLight {

class Number3D : public eng::ComponentOf<Number3D> {
  public:
    std::array<eng::MeshPtr, 10> meshNumbers;                       // index = digit
    std::array<eng::Ref<eng::MeshRenderer>, 3> meshRendererNumbers; // hundreds, tens, ones

    void SetNumber(int number);

    // A white plate with three black digits under parent, on its -z side (the back),
    // centred at localPosition (m).
    static Number3D* Build(eng::SceneObject& parent, const eng::Vec3& localPosition);
};

// The digit meshes (seven segments of flat boxes, 0.1 m tall), shared by every number.
const std::array<eng::MeshPtr, 10>& DigitMeshes();

} // namespace RedLightGreenLight
