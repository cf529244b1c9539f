/*
 * Turns two successive draw lists into the pixel rectangles where their pictures can differ.
 * update first checks that both lists are built alike, since only then can triangles be compared
 * index by index. Each triangle that differs goes through addBox, which clips its box and keeps
 * the set of rectangles small. If the lists are built differently or the rectangles cover too
 * much, the set is dropped in favour of a whole redraw. The new list is copied last, because the
 * comparison still needs the old one.
 */
#include "engine/render/overlay_damage.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Separate rectangles drawn one after the other; more are merged (each costs a pass over
// the list's commands).
constexpr size_t kMaxRects = 4;
// Past this share of the target, one whole pass costs less than the rectangles.
constexpr double kWholeShare = 0.6;

bool sameVertex(const Vertex2D& a, const Vertex2D& b) {
    return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// The result may take in pixels that lie in neither. Empty rectangles are not catered for; addBox
// drops them beforehand.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool contains(const PixelRect& outer, const PixelRect& r) {
    return outer.x0 <= r.x0 && outer.y0 <= r.y0 && r.x1 <= outer.x1 && r.y1 <= outer.y1;
}

} // namespace

// No image gives id 0, which update reads as untextured.
OverlayDamage::Texture OverlayDamage::textureOf(const Image* image) {
    if (!image) return {};
    return {image->id, image->version, image->linearFilter};
}

// Right and bottom edges are exclusive: x from 10.3 to 20.2 gives x0 = 9 and x1 = 22, so columns 9
// to 21.
void OverlayDamage::addBox(Vec2 lo, Vec2 hi, const PixelRect& scissor) {
    // A pixel of margin: the rasteriser's snapping never reaches further.
    PixelRect r{int(std::floor(lo.x)) - 1, int(std::floor(lo.y)) - 1, int(std::ceil(hi.x)) + 1,
                int(std::ceil(hi.y)) + 1};
    r = {std::max(r.x0, scissor.x0), std::max(r.y0, scissor.y0), std::min(r.x1, scissor.x1),
         std::min(r.y1, scissor.y1)};
    if (r.empty()) return;
    for (const PixelRect& have : rects_)
        if (contains(have, r)) return;
    rects_.push_back(r);
    if (rects_.size() <= kMaxRects) return;
    // Too many: the two whose union adds the fewest pixels become one.
    size_t bestA = 0, bestB = 1;
    // Growth is negative when the two overlap. A 10x10 box inside a 20x20 one gives 400 - 100 -
    // 400 = -100, while two 10x10 boxes side by side, 10 pixels apart, give 300 - 200 = 100.
    int64_t bestGrowth = INT64_MAX;
    for (size_t a = 0; a < rects_.size(); ++a)
        for (size_t b = a + 1; b < rects_.size(); ++b) {
            const int64_t growth = unite(rects_[a], rects_[b]).area() - rects_[a].area() - rects_[b].area();
            if (growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    rects_[bestA] = unite(rects_[bestA], rects_[bestB]);
    // bestB is always the greater index, so erasing it leaves bestA in place. One merge is enough,
    // as each call adds at most one rectangle.
    rects_.erase(rects_.begin() + long(bestB));
}

void OverlayDamage::update(const DrawList2D& list, int width, int height) {
    rects_.clear();
    const size_t nc = list.commands.size();
    bool same = valid_ && width == width_ && height == height_ && list.vertices.size() == vertices_.size() &&
                list.indices == indices_ && nc == commands_.size();
    for (size_t c = 0; same && c < nc; ++c) {
        const DrawCmd2D &now = list.commands[c], &was = commands_[c];
        // Gaining or losing an image counts as a change of make-up; swapping one image for another
        // is left to the retextured test below. The sum is widened to size_t so that it cannot
        // wrap.
        same = now.firstIndex == was.firstIndex && now.indexCount == was.indexCount && now.clip == was.clip &&
               (now.image != nullptr) == (textures_[c].id != 0) &&
               size_t(now.firstIndex) + now.indexCount <= list.indices.size();
    }
    // One pass serves both vertex arrays, whose sizes are equal by now.
    if (same)
        for (uint32_t i : list.indices)
            if (i >= list.vertices.size()) {
                same = false;
                break;
            }
    for (size_t c = 0; same && c < nc; ++c) {
        const DrawCmd2D& cmd = list.commands[c];
        const PixelRect scissor = scissorFor(cmd.clip, width, height);
        if (scissor.empty()) continue;
        // Another texture, or its pixels changed: all of the command's triangles.
        const bool retextured = !(textureOf(cmd.image) == textures_[c]);
        // One or two indices left over at the end form no triangle and are skipped.
        for (size_t k = cmd.firstIndex; k + 3 <= size_t(cmd.firstIndex) + cmd.indexCount; k += 3) {
            const uint32_t* t = &list.indices[k];
            if (!retextured && sameVertex(list.vertices[t[0]], vertices_[t[0]]) &&
                sameVertex(list.vertices[t[1]], vertices_[t[1]]) &&
                sameVertex(list.vertices[t[2]], vertices_[t[2]]))
                continue;
            // Where it was and where it is now.
            const std::vector<Vertex2D>* const both[] = {&vertices_, &list.vertices};
            for (const std::vector<Vertex2D>* v : both) {
                const Vec2 a = (*v)[t[0]].position, b = (*v)[t[1]].position, d = (*v)[t[2]].position;
                addBox(glm::min(a, glm::min(b, d)), glm::max(a, glm::max(b, d)), scissor);
            }
        }
    }
    // Pixels shared by two rectangles count twice, as they would be drawn twice.
    int64_t area = 0;
    for (const PixelRect& r : rects_)
        area += r.area();
    whole_ = !same || double(area) > kWholeShare * double(width) * double(height);
    if (whole_) rects_.clear();

    valid_ = true;
    width_ = width;
    height_ = height;
    vertices_ = list.vertices;
    indices_ = list.indices;
    commands_ = list.commands;
    textures_.resize(nc);
    // Ids and versions are copied because an image can change behind the pointer kept in
    // commands_.
    for (size_t c = 0; c < nc; ++c)
        textures_[c] = textureOf(list.commands[c].image);
}

} // namespace eng
