#include "engine/render/overlay_plan.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {
namespace {

// Smaller quads are not worth looking at (behind or into): glyphs, mostly.
constexpr float kMinLookedAtPixels = 32 * 32;
// Enough for every panel of a busy screen; more would only cost time.
constexpr size_t kMaxOccluders = 128;
// A covered rectangle that breaks into more pieces than this is counted as seen.
constexpr size_t kMaxPieces = 64;
// A partly covered quad gets scissor boxes of its own around what shows when that saves
// at least this many pixels (not for glyphs: each would become a draw call)...
constexpr int64_t kMinTrimPixels = 128 * 128;
// ...one box per separate part that shows, drawn one after the other, up to this many.
constexpr size_t kMaxParts = 6;
// Pixels of slack at outer edges: the rasteriser snaps corners to a sub-pixel grid and
// the overlay's pixel-to-clip mapping rounds, so a pixel centre this close to an edge
// may fall either way. Two opaque quads that meet at the very same coordinate leave no
// gap (the edge rule gives each centre on it to exactly one of them), so only the
// outline of what they cover together needs the slack.
constexpr float kEdgeSlack = 1.0f / 64;

using Box = OverlayPlan::Box;

template <typename R> R intersect(const R& a, const R& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

template <typename R> bool overlaps(const R& a, const R& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Pieces of r outside cut, appended to out. Only comparisons: the pieces' edges are the
// very coordinates of r and cut.
template <typename R> void subtract(const R& r, const R& cut, std::vector<R>& out) {
    if (!overlaps(r, cut)) {
        out.push_back(r);
        return;
    }
    if (r.y0 < cut.y0) out.push_back({r.x0, r.y0, r.x1, cut.y0});
    if (cut.y1 < r.y1) out.push_back({r.x0, cut.y1, r.x1, r.y1});
    const auto y0 = std::max(r.y0, cut.y0), y1 = std::min(r.y1, cut.y1);
    if (r.x0 < cut.x0) out.push_back({r.x0, y0, cut.x0, y1});
    if (cut.x1 < r.x1) out.push_back({cut.x1, y0, r.x1, y1});
}

// The pixels whose centres lie in the box grown by the slack.
PixelRect pixelsOf(const Box& b) {
    return {int(std::ceil(b.x0 - kEdgeSlack - 0.5f)), int(std::ceil(b.y0 - kEdgeSlack - 0.5f)),
            int(std::floor(b.x1 + kEdgeSlack - 0.5f)) + 1, int(std::floor(b.y1 + kEdgeSlack - 0.5f)) + 1};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Vec4 toClip(const PixelRect& r) {
    return {float(r.x0), float(r.y0), float(r.x1 - r.x0), float(r.y1 - r.y0)};
}

Box toBox(const PixelRect& r) {
    return {float(r.x0), float(r.y0), float(r.x1), float(r.y1)};
}

bool isQuadAt(const std::vector<uint32_t>& idx, size_t at, size_t vertexCount) {
    const uint32_t b = idx[at];
    return size_t(b) + 3 < vertexCount && idx[at + 1] == b + 1 && idx[at + 2] == b + 2 && idx[at + 3] == b &&
           idx[at + 4] == b + 2 && idx[at + 5] == b + 3;
}

} // namespace

PixelRect scissorFor(const Vec4& clip, int width, int height) {
    const float x0 = std::clamp(clip.x, 0.0f, float(width)), y0 = std::clamp(clip.y, 0.0f, float(height));
    const float x1 = std::clamp(clip.x + clip.z, 0.0f, float(width));
    const float y1 = std::clamp(clip.y + clip.w, 0.0f, float(height));
    if (x1 <= x0 || y1 <= y0) return {};
    // GL's scissor counts rows from the bottom: its box starts at int(height - y1) and is
    // int(y1 - y0 + 0.5) rows tall.
    const int glY = int(float(height) - y1), rows = int(y1 - y0 + 0.5f);
    return {int(x0), height - glY - rows, int(x0) + int(x1 - x0 + 0.5f), height - glY};
}

PixelRect OverlayPlan::uncovered(const Box& r) const {
    pieces_.assign(1, r);
    for (auto it = occluders_.rbegin(); it != occluders_.rend() && !pieces_.empty(); ++it) {
        next_.clear();
        for (const Box& p : pieces_)
            subtract(p, *it, next_);
        pieces_.swap(next_);
        if (pieces_.size() > kMaxPieces) return pixelsOf(r);
    }
    PixelRect left;
    for (const Box& p : pieces_)
        if (const PixelRect px = pixelsOf(p); !px.empty()) left = unite(left, px);
    return left;
}

int64_t OverlayPlan::splitParts(const PixelRect& scissor) {
    const size_t first = parts_.size();
    int64_t area = 0;
    for (const Box& piece : pieces_) {
        // The pieces' pixels may share a row or column: each pixel goes to one part only,
        // as a translucent quad must not be blended twice.
        pixelParts_.assign(1, intersect(pixelsOf(piece), scissor));
        for (size_t k = first; k < parts_.size() && !pixelParts_.empty(); ++k) {
            pixelNext_.clear();
            for (const PixelRect& r : pixelParts_)
                subtract(r, parts_[k], pixelNext_);
            pixelParts_.swap(pixelNext_);
        }
        for (const PixelRect& r : pixelParts_) {
            if (r.empty()) continue;
            if (parts_.size() - first == kMaxParts) return INT64_MAX; // too many: not worth it
            parts_.push_back(r);
            area += r.area();
        }
    }
    return area;
}

void OverlayPlan::run(const DrawList2D& list, int width, int height, const Texels& texels) {
    quads_.clear();
    parts_.clear();
    firstQuad_.clear();
    occluders_.clear();
    indices_.clear();
    commands_.clear();
    stats_ = {};
    const std::vector<uint32_t>& idx = list.indices;
    const std::vector<Vertex2D>& vtx = list.vertices;

    // Where each quad reaches and what it surely paints opaque.
    for (const DrawCmd2D& cmd : list.commands) {
        firstQuad_.push_back(uint32_t(quads_.size()));
        const size_t first = cmd.firstIndex, count = cmd.indexCount;
        if (count == 0 || first + count > idx.size()) continue; // the renderer draws nothing
        const PixelRect scissor = scissorFor(cmd.clip, width, height);
        const Box clip = toBox(scissor);
        bool quads = count % 6 == 0;
        for (size_t i = first; quads && i < first + count; i += 6)
            quads = isQuadAt(idx, i, vtx.size());
        if (!quads) {
            // Other triangles: kept or left out together, never counted as cover.
            Vec2 lo{1e30f}, hi{-1e30f};
            for (size_t i = first; i < first + count; ++i) {
                if (idx[i] >= vtx.size()) continue;
                lo = glm::min(lo, vtx[idx[i]].position);
                hi = glm::max(hi, vtx[idx[i]].position);
            }
            Quad q;
            q.box = intersect({lo.x, lo.y, hi.x, hi.y}, clip);
            q.scissor = scissor;
            q.textured = cmd.image != nullptr;
            q.whole = true;
            quads_.push_back(q);
            continue;
        }
        for (size_t i = first; i < first + count; i += 6) {
            const Vertex2D* v = &vtx[idx[i]];
            Vec2 lo = v[0].position, hi = v[0].position, uvLo = v[0].uv, uvHi = v[0].uv;
            bool solid = true;
            for (int k = 0; k < 4; ++k) {
                lo = glm::min(lo, v[k].position);
                hi = glm::max(hi, v[k].position);
                uvLo = glm::min(uvLo, v[k].uv);
                uvHi = glm::max(uvHi, v[k].uv);
                solid = solid && (v[k].color >> 24) == 0xff;
            }
            Quad q;
            q.box = intersect({lo.x, lo.y, hi.x, hi.y}, clip);
            q.scissor = scissor;
            q.textured = cmd.image != nullptr;
            const Vec2 p0 = v[0].position, p1 = v[1].position, p2 = v[2].position, p3 = v[3].position;
            const bool axisAligned = (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x) ||
                                     (p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y);
            // Clockwise on screen, like every quad that covers: their shared edges then run
            // opposite ways, which is what makes the edge rule share them out.
            const Vec2 e0 = p1 - p0, e1 = p2 - p1;
            const bool clockwise = e0.x * e1.y - e0.y * e1.x > 0;
            const Box& c = q.box;
            const float area = (c.x1 - c.x0) * (c.y1 - c.y0);
            if (scissor.empty() || c.x1 <= c.x0 || c.y1 <= c.y0 || area < kMinLookedAtPixels) {
                quads_.push_back(q);
                continue;
            }
            const TexelRegion t = cmd.image ? texels(*cmd.image, uvLo, uvHi) : TexelRegion{true, true};
            q.plain = cmd.image && t.white;
            q.covers = solid && axisAligned && clockwise && t.opaque;
            quads_.push_back(q);
        }
    }
    stats_.quads = int(quads_.size());

    // From the top down: what is under later opaque quads is hidden; a large quad partly
    // under them is drawn only in scissor boxes around the parts that show.
    for (size_t i = quads_.size(); i-- > 0;) {
        Quad& q = quads_[i];
        // Grown by the slack: drawn the other way round, a quad's edge could take a pixel
        // centre on it that the same edge of a cover leaves.
        const Box reachBox = intersect(
            {q.box.x0 - kEdgeSlack, q.box.y0 - kEdgeSlack, q.box.x1 + kEdgeSlack, q.box.y1 + kEdgeSlack},
            toBox(q.scissor));
        const PixelRect seen = q.scissor.empty() ? PixelRect{} : intersect(uncovered(reachBox), q.scissor);
        q.hidden = seen.empty();
        stats_.culled += q.hidden;
        if (q.hidden) continue;
        const PixelRect reach = intersect(pixelsOf(q.box), q.scissor);
        q.firstPart = uint32_t(parts_.size());
        int64_t drawn = reach.area();
        if (reach.area() - seen.area() >= kMinTrimPixels) {
            drawn = seen.area();
            const int64_t split = splitParts(q.scissor);
            if (seen.area() - split >= kMinTrimPixels)
                drawn = split;
            else
                parts_.resize(q.firstPart);
            q.scissor = seen;
        }
        if (parts_.size() == q.firstPart) parts_.push_back(q.scissor);
        q.partCount = uint32_t(parts_.size() - q.firstPart);
        stats_.drawnPixels += drawn;
        if (q.textured && !q.plain) stats_.texturedPixels += drawn;
        if (q.covers && occluders_.size() < kMaxOccluders) occluders_.push_back(q.box);
    }
    viewLeft_ = intersect(uncovered({0, 0, float(width), float(height)}), {0, 0, width, height});

    // What is left, in the list's order; runs of opaque quads get commands of their own.
    for (size_t c = 0; c < list.commands.size(); ++c) {
        const DrawCmd2D& cmd = list.commands[c];
        const uint32_t from = firstQuad_[c];
        const uint32_t to = c + 1 < firstQuad_.size() ? firstQuad_[c + 1] : uint32_t(quads_.size());
        for (uint32_t k = from; k < to; ++k) {
            const Quad& q = quads_[k];
            if (q.hidden) continue;
            const Image* image = q.plain ? nullptr : cmd.image;
            const size_t at = q.whole ? cmd.firstIndex : cmd.firstIndex + size_t(k - from) * 6;
            const size_t n = q.whole ? cmd.indexCount : 6;
            for (uint32_t part = q.firstPart; part < q.firstPart + q.partCount; ++part) {
                // Neighbours that draw alike share a command (they are drawn in the same order).
                const Vec4 clipRect = toClip(parts_[part]);
                if (commands_.empty() || commands_.back().cmd.image != image ||
                    commands_.back().cmd.clip != clipRect || commands_.back().opaque != q.covers)
                    commands_.push_back({{image, uint32_t(indices_.size()), 0, clipRect}, q.covers});
                indices_.insert(indices_.end(), idx.begin() + long(at), idx.begin() + long(at + n));
                commands_.back().cmd.indexCount += uint32_t(n);
            }
        }
    }
}

} // namespace eng
