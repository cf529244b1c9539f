#pragma once
// What the candy mode looks like, drawn in code: the honeycomb caramel, crack decals, the
// pointing hand, and the meshes of candy fragments, groove pieces, the needle and the tray.
#include <memory>
#include <vector>

#include "engine/core/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Dalgona_Candy {

namespace Palette {
inline const eng::Color caramel = eng::Color::rgb(0xd9913a);
inline const eng::Color groove = eng::Color::rgb(0x7a4514);
inline const eng::Color crumbs = eng::Color::rgb(0xe7a94f);
inline const eng::Color tray = eng::Color::rgb(0xc9d2dc);
inline const eng::Color trayRim = eng::Color::rgb(0x9aa7b4);
inline const eng::Color cloth = eng::Color::rgb(0x2f7d86);
inline const eng::Color steel = eng::Color::rgb(0x9fabb8);
inline const eng::Color thread = eng::Color::rgb(0xe0413a);
} // namespace Palette

// Caramel with a honeycomb of little bubbles, browner toward the rim; uv 0..1 spans the disc.
std::shared_ptr<eng::Image> HoneycombImage(int size = 512);
// A radial crack along the image's width (its middle is where the needle struck).
std::shared_ptr<eng::Image> CrackImage(uint32_t seed, int width = 256, int height = 128);
// A white pointing hand, index finger up, outlined dark.
std::shared_ptr<eng::Image> HandImage(int width = 160, int height = 200);

// A slab between two curves sampled at the same angles (inner may repeat one point: a fan),
// in the candy's plane, front face toward -z. Positions are relative to origin; uv comes
// from the plane position scaled by uvScale around 0.5.
eng::MeshPtr SlabBetween(const std::vector<eng::Vec2>& inner, const std::vector<eng::Vec2>& outer,
                         eng::Vec2 origin, float thickness, float uvScale);
// A flat fan (triangles in the plane z = 0) for the shape's collider.
void FanTriangles(eng::Vec2 centre, const std::vector<eng::Vec2>& rim, std::vector<eng::Vec3>& vertices,
                  std::vector<uint32_t>& indices);
// A box of that size whose centre sits at offset.
eng::MeshPtr OffsetBox(const eng::Vec3& size, const eng::Vec3& offset);
// The needle: point at the origin, body along -z (metres).
eng::MeshPtr NeedleMesh(float length);

} // namespace Dalgona_Candy
