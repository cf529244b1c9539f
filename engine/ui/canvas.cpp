#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/registry.h"

namespace eng {

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return enabledList<Canvas>();
}
void Canvas::onEnable() {
    addEnabled(this);
}
void Canvas::onDisable() {
    removeEnabled(this);
}

bool Canvas::isRoot() const {
    for (SceneObject* o = object()->parent(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor(Vec2 screen) const {
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

bool Canvas::rootGeometry(Vec2 screen, const Mat4* cameraViewProjection, Rect& rect,
                          glm::mat3& toScreen) const {
    if (mode != CanvasMode::World) {
        const float s = scaleFactor(screen);
        rect = {0, 0, screen.x / s, screen.y / s};
        // Canvas units (y up) to pixels (y down from the top).
        toScreen = glm::mat3(s, 0, 0, 0, -s, 0, 0, screen.y, 1);
        return true;
    }
    // A world canvas: its rectangle centred on its pivot, in the object's local plane.
    const RectTransform* rt = object()->get<RectTransform>();
    const Vec2 size = rt ? rt->sizeDelta : Vec2(100, 100);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    Mat4 vp = viewProjection ? viewProjection() : (cameraViewProjection ? *cameraViewProjection : Mat4(1.0f));
    // Clip space to pixels, then keep the columns of x, y and w for a point on the z = 0 plane.
    Mat4 viewport(1.0f);
    viewport[0][0] = 0.5f * screen.x;
    viewport[1][1] = -0.5f * screen.y;
    viewport[3][0] = 0.5f * screen.x;
    viewport[3][1] = 0.5f * screen.y;
    const Mat4 m = viewport * vp * object()->localToWorld();
    toScreen =
        glm::mat3(Vec3(m[0].x, m[0].y, m[0].w), Vec3(m[1].x, m[1].y, m[1].w), Vec3(m[3].x, m[3].y, m[3].w));
    const Vec3 centre = toScreen * Vec3(rect.center(), 1.0f);
    return centre.z > 1e-6f;
}

} // namespace eng
