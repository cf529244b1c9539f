#pragma once
// Meshes: CPU-side indexed triangle data shared between renderers (std::shared_ptr), plus
// the procedural primitives the game builds its low-poly figures and stages from.
//
// Winding: cross(b - a, c - a) points out of a triangle's front face (seen from the front
// in our left-handed world the corners run clockwise). The renderer culls back faces.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eng {

inline constexpr int kMaxBones = 32;

struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this one after transform m.
    Aabb transformed(const Mat4& m) const;
};

struct Mesh {
    std::vector<Vec3> positions; // metres
    std::vector<Vec3> normals;   // unit, one per position
    std::vector<Vec2> uvs;       // one per position (empty: all zero)
    std::vector<Color> colors;   // optional vertex colours (empty: white)
    // Optional skinning: up to four bones per vertex, weights summing to 1.
    std::vector<glm::u8vec4> boneIndices;
    std::vector<Vec4> boneWeights;
    std::vector<uint32_t> indices; // three per triangle

    uint64_t id = nextId(); // identity for the renderer's buffer cache
    uint32_t version = 1;   // bump after changing the data

    Mesh() = default;
    // Copies are new meshes with their own buffers.
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh& o);

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const { return !boneIndices.empty(); }
    const Aabb& bounds() const { return bounds_; }
    // Recomputes the bounds; call after editing positions (the makers do).
    void recalculateBounds();
    // Face normals averaged per vertex.
    void recalculateNormals();
    // Appends other (transformed by m) to this mesh: several primitives become one draw.
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f), const Color* color = nullptr);
    // False (with a log line) when arrays disagree in size or an index is out of range.
    bool validate() const;

    static uint64_t nextId();

  private:
    Aabb bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural primitives, centred on the origin, y up. Sizes in metres; segment counts
// are low on purpose (the look is low-poly).
namespace meshes {
MeshPtr box(const Vec3& size = {1, 1, 1});
MeshPtr sphere(float radius = 0.5f, int segments = 16, int rings = 10);
// height is the full height including both caps.
MeshPtr capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 4);
MeshPtr cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
// Base at -height/2, tip at +height/2.
MeshPtr cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
// In the xz plane facing +y.
MeshPtr plane(const Vec2& size = {10, 10}, int subdivisions = 1);
// A unit quad in the xy plane facing -z (towards a camera looking along +z).
MeshPtr quad(const Vec2& size = {1, 1});
} // namespace meshes

} // namespace eng
