/*
 * Checks mesh data on the CPU: the shapes the primitive builders return, the merging and
 * validation of meshes, and the bounds of a rotated box. The primitives run through one table, so
 * every shape meets the same checks on size, normals and winding. Validation is tried on sound
 * meshes and on copies spoiled in one respect.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh.h"

using namespace eng;

namespace {
struct Primitive {
    const char* name;
    std::function<MeshPtr()> make;
    // Full extents, not half: a capsule made with 0.5 and 2 must measure 1 across and 2 high, caps
    // included.
    Vec3 size; // expected bounds
};
} // namespace

TEST(Mesh, PrimitivesAreValidClosedOutwardFacingAndSized) {
    const Primitive table[] = {
        {"box",
         [] {
             return meshes::box({1, 2, 3});
         },
         {1, 2, 3}},
        {"sphere", [] { return meshes::sphere(0.5f, 16, 10); }, {1, 1, 1}},
        {"capsule", [] { return meshes::capsule(0.5f, 2, 12, 4); }, {1, 2, 1}},
        {"cylinder", [] { return meshes::cylinder(0.5f, 2, 12); }, {1, 2, 1}},
        {"cone", [] { return meshes::cone(0.5f, 1, 12); }, {1, 1, 1}},
        {"plane",
         [] {
             return meshes::plane({4, 6}, 3);
         },
         {4, 0, 6}},
    };
    for (const Primitive& p : table) {
        SCOPED_TRACE(p.name);
        MeshPtr m = p.make();
        ASSERT_TRUE(m->validate());
        EXPECT_GT(m->triangleCount(), 0u);
        const Vec3 extent = m->bounds().max - m->bounds().min;
        // Round shapes are polygons inscribed in the circle: a little smaller across.
        EXPECT_NEAR(extent.x, p.size.x, 0.03f);
        EXPECT_NEAR(extent.y, p.size.y, 0.03f);
        EXPECT_NEAR(extent.z, p.size.z, 0.03f);
        const Vec3 centre = m->bounds().center();
        for (const Vec3& n : m->normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                       c = m->positions[m->indices[i + 2]];
            const Vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
            // Front faces point away from the centre (culling keeps the outside), and
            // agree with the vertex normals (lighting).
            if (std::string(p.name) != "plane") {
                // The plane is left out because its centre lies in its own surface: the dot
                // product would be 0, not positive.
                EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0) << i / 3;
            }
            EXPECT_GT(glm::dot(face, m->normals[m->indices[i]]), 0) << i / 3;
        }
    }
}

TEST(Mesh, AppendMergesTransformedPartsAndValidateCatchesBadData) {
    Mesh figure;
    const Color red{1, 0, 0, 1};
    figure.append(*meshes::box(), glm::translate(Mat4(1.0f), Vec3(0, 1, 0)), &red);
    figure.append(*meshes::sphere(0.5f, 8, 6), glm::translate(Mat4(1.0f), Vec3(0, 2, 0)));
    ASSERT_TRUE(figure.validate());
    EXPECT_EQ(figure.colors.size(), figure.positions.size());
    EXPECT_EQ(figure.colors.front(), red);
    // The sphere was appended without a colour, so its vertices are filled with the default to
    // keep one colour per position.
    EXPECT_EQ(figure.colors.back(), Color{});
    // The unit box at height 1 spans 0.5 to 1.5 and the sphere at height 2 spans 1.5 to 2.5.
    EXPECT_NEAR(figure.bounds().min.y, 0.5f, 1e-4f);
    EXPECT_NEAR(figure.bounds().max.y, 2.5f, 1e-4f);

    Mesh bad = figure;
    EXPECT_NE(bad.id, figure.id) << "a copy gets its own GPU buffers";
    // One past the last vertex. Two valid indices follow to complete the triangle, so only the
    // range is wrong.
    bad.indices.push_back(uint32_t(bad.positions.size()));
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    EXPECT_FALSE(bad.validate());
    Mesh skinned = *meshes::box();
    skinned.boneIndices.assign(skinned.positions.size(), glm::u8vec4(kMaxBones, 0, 0, 0));
    skinned.boneWeights.assign(skinned.positions.size(), Vec4(1, 0, 0, 0));
    EXPECT_FALSE(skinned.validate()) << "bone index past the palette";
    // The weights stay as they were, so the bone index alone decides the result.
    skinned.boneIndices.assign(skinned.positions.size(), glm::u8vec4(3, 0, 0, 0));
    EXPECT_TRUE(skinned.validate());
}

TEST(Mesh, AabbTransformCoversRotatedBox) {
    const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(2, 0, 0)) * glm::mat4_cast(angleAxisDegrees(45, kUp));
    const Aabb t = unit.transformed(m);
    // Turned 45 degrees, a corner 0.5 out on both x and z points along x, about 0.707 from the
    // centre.
    EXPECT_NEAR(t.max.x - 2, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(t.min.y, -0.5f, 1e-4f);
}
