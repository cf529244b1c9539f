#pragma once
// The candies' shapes: outlines in the candy's own plane (metres, x right, y up as the
// camera sees it, the disc centred on the origin), offsets of an outline for the groove's
// two edges, and the ray queries the polar meshing and the groove layout are built on.
// Every outline is star-shaped about its centre: each ray from the centre leaves it once.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Dalgona_Candy {

struct Outline {
    eng::Vec2 centre{0, 0};        // rays of the meshing start here
    std::vector<eng::Vec2> points; // counter-clockwise, not closed
};

struct CandyShape {
    std::string name; // "Circle", "Triangle", "Star", "Umbrella"
    Outline outline;  // the middle of the groove
};

// Authored numbers shared by the candy's parts (metres).
struct CandyDims {
    static constexpr float discRadius = 1.0f;
    static constexpr float grooveWidth = 0.05f; // the dark band the needle must follow
    static constexpr float colliderInset =
        0.045f; // the shape's collider lies this far inside the groove's middle
    static constexpr float pieceLength = 0.03f; // groove pieces along the outline
    static constexpr float plateThickness = 0.06f;
};

// The four authored shapes.
const std::vector<CandyShape>& AuthoredShapes();

// The point on the ray from the centre at angle (radians) that lies `offset` metres outside
// the outline (inside when negative): the groove's edges and the shape's collider.
eng::Vec2 EdgePoint(const Outline& o, float angle, float offset);
// Angles from a0 to a1 (radians) close enough that the edge at offset bends by at most
// maxGap metres between neighbours; the outline's corners are among them.
std::vector<float> SampleAngles(const Outline& o, float a0, float a1, float offset, float maxGap = 0.012f);
// Every edge turns the same way about the centre (each ray leaves the outline once).
bool IsStarShaped(const Outline& o);
// Angles (radians, increasing) of the outline's corners seen from its centre.
std::vector<float> CornerAngles(const Outline& o);
// Where the ray from the centre at angle (radians) leaves the outline.
eng::Vec2 RayHit(const Outline& o, float angle);
// Where the ray from `from` at angle leaves the candy's disc.
eng::Vec2 DiscHit(eng::Vec2 from, float angle, float radius);
// Shortest distance from p to the outline's edges.
float DistanceToOutline(const Outline& o, eng::Vec2 p);
bool Contains(const Outline& o, eng::Vec2 p);
float Perimeter(const Outline& o);

// A groove piece: a short box along the outline.
struct GrooveSegment {
    eng::Vec2 centre;
    float angle = 0;  // degrees, the segment's direction
    float length = 0; // metres
};
// Pieces end to end along every edge, none longer than pieceLength (corners are ends).
std::vector<GrooveSegment> GrooveLayout(const Outline& o, float pieceLength);

} // namespace Dalgona_Candy
