#pragma once
// Builds low-poly figure parts out of prisms, boxes, ellipsoids and cones, each with its
// uvs laid into one rectangle of the figure atlas and, for skinned parts, rigidly
// weighted to one bone.
#include <functional>

#include "engine/render/mesh.h"
#include "gameplay/avatar/avatar_texture.h"

namespace Quorrel {

// Where a primitive's uvs go: spread over the rectangle (patterns, the face) or all on
// its centre (a solid swatch).
struct PartUv {
    UvRect rect;
    bool spread = false;
    static PartUv solid(const UvRect& r) { return {r, false}; }
    static PartUv over(const UvRect& r) { return {r, true}; }
};

// The part of an ellipsoid to build, degrees: above latFrom, between lonFrom and lonTo.
struct Span {
    float latFrom = -90, lonFrom = 0, lonTo = 360;
};

class PartBuilder {
  public:
    // skinned: vertices carry bone weights (the bone given per primitive).
    explicit PartBuilder(bool skinned) : skinned_(skinned) {}

    void setBone(int bone) { bone_ = bone; }
    // Applied to every primitive added after it (positions and normals).
    void setTransform(const eng::Mat4& m) { transform_ = m; }

    // An upright prism (y axis) from y0 to y1 around (cx, cz); elliptical rings of radii
    // (rx0, rz0) at the bottom and (rx1, rz1) at the top. Sides start on the +x axis
    // turned by half a side, so the front (+z) is a flat face. Caps are optional.
    void prism(float cx, float cz, float y0, float y1, eng::Vec2 r0, eng::Vec2 r1, int sides,
               const PartUv& uv, bool capBottom = true, bool capTop = true);
    // An axis-aligned box.
    void box(const eng::Vec3& centre, const eng::Vec3& size, const PartUv& uv);
    // An ellipsoid, or the part of it above latFrom and between longitudes lonFrom and
    // lonTo (degrees; longitude 0 faces +z, 90 faces +x). An open bottom gets a flat cap.
    // uvAt, when set, gives each vertex's uv from its unit-sphere direction (the face
    // projection); else uv decides.
    void ellipsoid(const eng::Vec3& centre, const eng::Vec3& radii, int segments, int rings, const PartUv& uv,
                   const std::function<eng::Vec2(const eng::Vec3& dir)>& uvAt = nullptr, Span span = {});
    // A cone from a circular base to a tip (any direction).
    void cone(const eng::Vec3& base, float radius, const eng::Vec3& tip, int sides, const PartUv& uv);
    // A flat quad facing normal, spanning +-halfU along u and +-halfV along v, uvs over rect.
    void quad(const eng::Vec3& centre, const eng::Vec3& halfU, const eng::Vec3& halfV,
              const eng::Vec3& normal, const UvRect& rect);

    eng::MeshPtr finish();

  private:
    uint32_t vertex(const eng::Vec3& p, const eng::Vec3& n, const eng::Vec2& uv);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    static eng::Vec2 uvOf(const PartUv& uv, float s, float t) {
        return uv.spread ? uv.rect.at(s, t) : uv.rect.centre();
    }

    eng::Mesh mesh_;
    bool skinned_;
    int bone_ = 0;
    eng::Mat4 transform_{1.0f};
};

} // namespace Quorrel
