/*
 * Draws a puppet as coloured strokes in two views and saves the image as a PNG. Points in metres
 * are projected to pixels, joined by lines, and the lines are stamped as rows of discs, so
 * clipping at the image border happens in one place, the disc.
 */
#include "puppet_sketch.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace ragdoll_test {

namespace {

using eng::Vec2;
using eng::Vec3;

// Fills a disc of radius r; a radius of 0 gives a single pixel. Pixels outside the image are
// skipped one by one, so callers may pass points beyond its edges.
void dot(eng::Image& img, int x, int y, int r, const uint8_t* c) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (dx * dx + dy * dy > r * r || px < 0 || py < 0 || px >= img.width || py >= img.height)
                continue;
            uint8_t* p = img.pixel(px, py);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
}

void line(eng::Image& img, Vec2 a, Vec2 b, int r, const uint8_t* c) {
    // About one disc per pixel of length leaves no gaps. The minimum of 1 avoids dividing by zero
    // when both ends coincide.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
        dot(img, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), r, c);
    }
}

} // namespace

void sketchPuppet(eng::Image& image, const eng::PuppetMaster& puppet, int cellX, int cellW,
                  const Vec3& centre) {
    const float half = static_cast<float>(cellW) / 2.0f;
    const float scale = static_cast<float>(image.height) / 2.2f; // 2.2 m of view height
    // The floor line lies 0.1 m above the lower edge, so the view spans -0.1 m to 2.1 m. At a
    // height of 320 pixels one metre is about 145 pixels.
    const float ground = static_cast<float>(image.height) - 0.1f * scale;
    static const uint8_t grey[3] = {170, 170, 170}, torso[3] = {30, 30, 30}, left[3] = {40, 90, 220},
                         right[3] = {220, 50, 40}, head[3] = {230, 160, 40};
    for (int view = 0; view < 2; ++view) {
        // The middle of this view's half: a cell at 500 with width 500 gives 625 and 875.
        const float ox = static_cast<float>(cellX) + half * static_cast<float>(view) + half / 2;
        line(image, {static_cast<float>(cellX) + half * view + 4, ground},
             {static_cast<float>(cellX) + half * (view + 1) - 4, ground}, 0, grey);
        auto project = [&](const Vec3& w) {
            // Only x and z are taken relative to the centre; y stays a world height, so a fallen
            // body is drawn near the floor line.
            const Vec3 p = w - Vec3(centre.x, 0, centre.z);
            return Vec2(ox + (view == 0 ? p.z : p.x) * scale, ground - p.y * scale);
        };
        for (const eng::Muscle& m : puppet.muscles()) {
            const eng::SceneObject* o = m.object.get();
            if (!o) continue;
            const uint8_t* c = m.name.ends_with("_L")              ? left
                               : m.name.ends_with("_R")            ? right
                               : m.group == eng::MuscleGroup::Head ? head
                                                                   : torso;
            // The body's long axis through its centre, from its bone's joint outwards.
            const Vec3 joint = o->position() - o->rotation() * m.boneOffset;
            // The offset leads from the joint to the body's centre, so adding it once more reaches
            // the far end.
            const Vec3 far = o->position() + o->rotation() * m.boneOffset;
            line(image, project(joint), project(far), m.group == eng::MuscleGroup::Hips ? 5 : 3, c);
            dot(image, static_cast<int>(project(joint).x), static_cast<int>(project(joint).y), 4, grey);
            if (m.group == eng::MuscleGroup::Hips || m.group == eng::MuscleGroup::Head) {
                // Which way the belly / face points.
                const Vec3 nose = o->position() + o->rotation() * Vec3(0, 0, 0.2f);
                line(image, project(o->position()), project(nose), 1, head);
            }
        }
    }
}

bool writePng(const eng::Image& image, const std::string& path) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

} // namespace ragdoll_test
