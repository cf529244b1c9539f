#pragma once
// How the 2D overlay is drawn for least work with the very same pixels. The overlay's
// opaque quads tell the renderer what they cover: a quad that opaque quads drawn after it
// cover wholly is left out, a large one they cover in part is scissored to what is left
// of it, and the 3D view is drawn only where the opaque quads leave it showing (not at
// all when they cover the target). Opaque quads are drawn without blending, and quads
// over texels that are all opaque white (the middle of a 9-slice panel) without their
// texture: sampling would give exactly 1.
//
// An opaque quad is an axis-aligned rectangle, clockwise on screen, whose four corners
// carry alpha 255 and whose texels (with the neighbours linear filtering reads) are all
// opaque, or that has no texture. Quads are what DrawList2D::addQuad4 makes: six indices b, b+1, b+2, b, b+2,
// b+3 over four corners; a command of other triangles is kept or left out as a whole.
// No GL here: the renderer draws the result.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/draw2d.h"
#include "engine/render/texel_cache.h"

namespace eng {

// Whole pixels, x right and y down from the top left; x1 and y1 are past the end.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
};

// The pixels a command's clip lets through on a width x height target (the scissor box).
PixelRect scissorFor(const Vec4& clip, int width, int height);

struct OverlayPlanStats {
    int quads = 0;              // quads in the list
    int culled = 0;             // quads left out as hidden
    int64_t drawnPixels = 0;    // pixels the quads left in reach (overdraw counts each time)
    int64_t texturedPixels = 0; // of them, drawn with a texture
};

class OverlayPlan {
  public:
    // Pixels in floating point, x right and y down from the top left.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // What the texels are like that a quad with these texture coordinates reads.
    using Texels = std::function<TexelRegion(const Image& image, Vec2 uvMin, Vec2 uvMax)>;

    // Plans the drawing of list on a width x height target.
    void run(const DrawList2D& list, int width, int height, const Texels& texels);

    // A run of the list's quads to draw, over the list's own vertices. An opaque command
    // holds only opaque quads: drawn without blending. A command without image may hold
    // quads whose texture was left out.
    struct Command {
        DrawCmd2D cmd; // firstIndex and indexCount into indices()
        bool opaque = false;
    };
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }
    // The pixels around what the opaque quads leave of the target (empty: they cover it
    // all). Outside it, drawing the 3D view would be wasted.
    const PixelRect& viewLeft() const { return viewLeft_; }
    const OverlayPlanStats& stats() const { return stats_; }

  private:
    struct Quad {
        Box box;             // its bounds inside its scissor box
        PixelRect scissor;   // where it may draw
        bool covers = false; // paints all of box with an opaque colour
        bool textured = false;
        bool plain = false; // its texels are all opaque white
        bool hidden = false;
        bool whole = false;                    // stands for a whole command of other triangles
        uint32_t firstPart = 0, partCount = 0; // its scissor boxes in parts_
    };
    // The pixels around what the occluders so far leave of r unpainted (empty: none); the
    // pieces left are in pieces_.
    PixelRect uncovered(const Box& r) const;
    // Adds to parts_ separate boxes of whole pixels, inside scissor, around the pieces left
    // by the last uncovered(); their area, or INT64_MAX when there are too many.
    int64_t splitParts(const PixelRect& scissor);

    std::vector<Quad> quads_;         // per quad (or per non-quad command), in list order
    std::vector<uint32_t> firstQuad_; // per command: index of its first entry in quads_
    std::vector<Box> occluders_;      // opaque quads after the one being looked at
    mutable std::vector<Box> pieces_, next_;
    std::vector<PixelRect> parts_, pixelParts_, pixelNext_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    PixelRect viewLeft_;
    OverlayPlanStats stats_;
};

} // namespace eng
