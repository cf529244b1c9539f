#pragma once
// Where an overlay that paints every pixel of the target changed since the frame before.
// Such a frame depends on nothing under it, so a target still holding the frame before
// needs drawing again only where a triangle moved, changed colour or texture coordinates,
// or was drawn with another texture or changed pixels of its own: a menu standing still
// costs no fill, a pulsing button only its own box. A change of the list's make-up
// (triangles added or removed, regrouped, another clip) redraws everything.
// No GL here: the renderer draws inside the rectangles.
#include <cstdint>
#include <vector>

#include "engine/core/draw2d.h"
#include "engine/render/overlay_plan.h"

namespace eng {

class OverlayDamage {
  public:
    // Compares list with the one remembered and remembers it. After it, whole() says the
    // target must be drawn in full, else rects() says where (none: nowhere).
    void update(const DrawList2D& list, int width, int height);
    // The target no longer holds the remembered frame (something else was drawn).
    void forget() { valid_ = false; }

    bool whole() const { return whole_; }
    const std::vector<PixelRect>& rects() const { return rects_; }

  private:
    // What a command draws with, as it stood.
    struct Texture {
        uint64_t id = 0;
        uint32_t version = 0;
        bool linearFilter = false;
        bool operator==(const Texture&) const = default;
    };
    static Texture textureOf(const Image* image);
    void addBox(Vec2 lo, Vec2 hi, const PixelRect& scissor);

    bool valid_ = false, whole_ = true;
    int width_ = 0, height_ = 0;
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCmd2D> commands_;
    std::vector<Texture> textures_; // per command
    std::vector<PixelRect> rects_;
};

} // namespace eng
