#pragma once
// Materials: how a mesh's surface looks. Shared between renderers (std::shared_ptr) so
// templates clone cheaply; change one and every renderer using it changes.
#include <memory>

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace eng {

struct Material {
    Color color{1, 1, 1, 1};
    std::shared_ptr<Image> texture; // null: plain colour; uploaded on first use
    bool lit = true;                // false: colour as is (fog still applies)
    bool transparent = false;       // alpha blended, drawn after opaque, back to front
    bool doubleSided = false;
    Color emissive{0, 0, 0, 1}; // added after lighting (rgb)
    bool fog = true;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(const Color& color, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->lit = lit;
    m->transparent = color.a < 1.0f;
    return m;
}

} // namespace eng
