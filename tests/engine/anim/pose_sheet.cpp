/*
 * Draws an animated skeleton as a strip of line figures in an RGBA image and writes it as a PNG.
 * poseSheet builds a figure, steps its animator by hand and draws one cell after each step;
 * drawSkeleton projects the bones' model-space positions into two views, and the strokes are made
 * of overlapping discs. Nothing else advances the figure, so the animator must be updated before
 * each draw. Later strokes overwrite earlier ones.
 */
#include "pose_sheet.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace animtest {

namespace {

// Tests each pixel of the surrounding square against the radius, so r = 0 gives one pixel.
// Clipping is against the whole image, not a cell, so a wide pose can reach into the neighbouring
// cell.
void dot(eng::Image& img, int x, int y, int r, const uint8_t c[3]) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r) continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
            uint8_t* p = img.pixel(px, py);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
}

void line(eng::Image& img, eng::Vec2 a, eng::Vec2 b, int r, const uint8_t c[3]) {
    // About one step per pixel of length leaves no gaps. The minimum of 1 keeps a very short
    // segment from dividing by zero.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
    for (int i = 0; i <= steps; ++i) {
        const eng::Vec2 p = glm::mix(a, b, static_cast<float>(i) / steps);
        dot(img, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), r, c);
    }
}

} // namespace

void drawSkeleton(eng::Image& image, const eng::Skeleton& sk, int cellX, int cellW) {
    const float half = cellW / 2.0f;
    // With an image 420 pixels high, one metre is about 183 pixels, and the ground line sits about
    // 27 pixels above the bottom edge.
    const float scale = image.height / 2.3f; // 2.3 m of view height
    const float ground = image.height - 0.15f * scale;
    static const uint8_t grey[3] = {180, 180, 180}, centre[3] = {30, 30, 30}, left[3] = {40, 90, 220},
                         right[3] = {220, 50, 40}, head[3] = {240, 170, 60};
    for (int view = 0; view < 2; ++view) {
        // Centre of the half cell: for a 400-pixel cell at 0, x is 100 in the front view and 300
        // in the side view.
        const float ox = cellX + half * view + half / 2;
        line(image, {cellX + half * view + 4, ground}, {cellX + half * (view + 1) - 4, ground}, 0, grey);
        auto project = [&](const eng::Vec3& p) {
            // Front view looks at the figure's face (+x to the viewer's left); side view
            // shows +z to the right.
            const float h = view == 0 ? -p.x : p.z;
            // Image y grows downwards, so height is subtracted from the ground line.
            return eng::Vec2(ox + h * scale, ground - p.y * scale);
        };
        for (int i = 0; i < sk.boneCount(); ++i) {
            // The fourth column of a bone's model matrix is its position.
            const eng::Vec3 p = eng::Vec3(sk.currentModel(i)[3]);
            const int parent = sk.def().bones[i].parent;
            const std::string& name = sk.boneName(i);
            const uint8_t* c = name.ends_with("_L") ? left : name.ends_with("_R") ? right : centre;
            // A root has a negative parent index and gets no segment; other segments take the
            // child's colour.
            if (parent >= 0) line(image, project(eng::Vec3(sk.currentModel(parent)[3])), project(p), 2, c);
            if (name == "Head") {
                // The head bone sits at the skull's base; mark the face direction.
                const eng::Mat4 m = sk.currentModel(i);
                const eng::Vec3 top = eng::Vec3(m * eng::Vec4(0, 0.34f, 0, 1));
                const eng::Vec3 nose = eng::Vec3(m * eng::Vec4(0, 0.15f, 0.14f, 1));
                line(image, project(p), project(top), 5, head);
                line(image, project(eng::Vec3(m * eng::Vec4(0, 0.15f, 0, 1))), project(nose), 1, centre);
            }
            if (name.starts_with("Foot")) {
                // The toe offset, like the fingertip below, is in the bone's own space, so the
                // stroke turns with the joint and shows its rotation.
                const eng::Vec3 toe = eng::Vec3(sk.currentModel(i) * eng::Vec4(0, -0.04f, 0.16f, 1));
                line(image, project(p), project(toe), 2, c);
            }
            if (name.starts_with("Hand")) {
                const eng::Vec3 tip = eng::Vec3(sk.currentModel(i) * eng::Vec4(0, -0.1f, 0, 1));
                line(image, project(p), project(tip), 3, c);
            }
        }
    }
}

eng::Image poseSheet(const std::shared_ptr<const eng::Controller>& controller, const std::string& state,
                     int frames, float seconds) {
    eng::SceneObject root("Figure"); // outside any scene: driven by hand, no frame hooks
    eng::Skeleton* sk = eng::Skeleton::build(root);
    auto* animator = root.add<eng::Animator>(controller);
    animator->play(state, -1, 0);
    animator->update(0);
    if (seconds <= 0) {
        // If no layer reports the state, or its length is zero, the strip covers one second.
        for (int l = 0; l < animator->layerCount(); ++l)
            if (animator->currentStateName(l) == state) seconds = animator->currentStateInfo(l).length;
        if (seconds <= 0) seconds = 1;
    }
    const int cellW = 400, height = 420;
    eng::Image image(cellW * frames, height);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = image.rgba[i + 3] = 255;
    // Frames include both ends, so 5 frames over 1 s are 0.25 s apart. A single frame uses 0 and
    // avoids dividing by zero.
    const float dt = frames > 1 ? seconds / (frames - 1) : 0;
    for (int f = 0; f < frames; ++f) {
        animator->update(f == 0 ? 0 : dt);
        drawSkeleton(image, *sk, f * cellW, cellW);
    }
    return image;
}

bool writePng(const eng::Image& image, const std::string& path) {
    // Rows are packed with no padding, so the stride is four bytes per pixel times the width. The
    // writer returns 0 on failure.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

} // namespace animtest
