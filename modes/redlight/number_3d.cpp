/*
 * Builds bib numbers out of seven-segment digits and switches them by swapping meshes. DigitMeshes
 * makes the ten digit shapes once; Build hangs a plate and three digit holders under a parent and
 * copies the shared mesh pointers into the new component. SetNumber then points each holder at the
 * mesh of its digit, so changing a number creates no geometry.
 */
#include "modes/redlight/number_3d.h"

#include "engine/core/log.h"

namespace RedLightGreenLight {

namespace {
constexpr float kDigitHeight = 0.1f, kDigitWidth = 0.055f, kStroke = 0.016f, kDepth = 0.004f; // m
constexpr float kDigitGap = 0.068f; // m between digits
const eng::Color kInk = eng::Color::rgb(0x111111);
const eng::Color kPlate = eng::Color::rgb(0xf4f4f0);

// Segments a..g: top, top right, bottom right, bottom, bottom left, top left, middle.
constexpr uint8_t kSegments[10] = {0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
                                   0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};

// The digit is centred on the origin, with strokes moved inwards by half their thickness to stay
// within its width and height: the top bar sits at 0.05 - 0.008 = 0.042 m.
eng::MeshPtr digitMesh(int digit) {
    auto mesh = std::make_shared<eng::Mesh>();
    const float w = kDigitWidth, h = kDigitHeight, s = kStroke;
    const eng::Vec3 horizontal{w, s, kDepth}, vertical{s, h * 0.5f, kDepth};
    const struct {
        eng::Vec3 at, size;
    } seg[7] = {{{0, h * 0.5f - s * 0.5f, 0}, horizontal},
                {{w * 0.5f - s * 0.5f, h * 0.25f, 0}, vertical},
                {{w * 0.5f - s * 0.5f, -h * 0.25f, 0}, vertical},
                {{0, -h * 0.5f + s * 0.5f, 0}, horizontal},
                {{-w * 0.5f + s * 0.5f, -h * 0.25f, 0}, vertical},
                {{-w * 0.5f + s * 0.5f, h * 0.25f, 0}, vertical},
                {{0, 0, 0}, horizontal}};
    // Bit i of the mask switches on seg[i], so both tables must keep the same order. Digit 1 has
    // bits 1 and 2 set, which gives the two right-hand strokes.
    for (int i = 0; i < 7; ++i) {
        if (!(kSegments[digit] & (1 << i))) continue;
        mesh->append(*eng::meshes::box(seg[i].size), glm::translate(eng::Mat4(1.0f), seg[i].at));
    }
    mesh->recalculateBounds();
    return mesh;
}
} // namespace

const std::array<eng::MeshPtr, 10>& DigitMeshes() {
    // Built on the first call and kept for the rest of the program.
    static const std::array<eng::MeshPtr, 10> meshes = [] {
        std::array<eng::MeshPtr, 10> m;
        for (int d = 0; d < 10; ++d)
            m[static_cast<size_t>(d)] = digitMesh(d);
        return m;
    }();
    return meshes;
}

void Number3D::SetNumber(int number) {
    if (number < 0 || number > 999) {
        eng::log::warn("bib number {} does not fit three digits; shown modulo 1000", number);
        // The added 1000 keeps negative input in range: -1 becomes 999, and 1234 becomes 234.
        number = ((number % 1000) + 1000) % 1000;
    }
    // 47 splits into 0, 4 and 7.
    const int digits[3] = {number / 100, (number % 100) / 10, number % 10};
    for (size_t i = 0; i < 3; ++i)
        if (eng::MeshRenderer* r = meshRendererNumbers[i].get())
            r->mesh = meshNumbers[static_cast<size_t>(digits[i])];
}

// The bib reads 000 until SetNumber is called. Plate mesh and materials are static and shared, so
// a change to one of them shows on all bibs.
Number3D* Number3D::Build(eng::SceneObject& parent, const eng::Vec3& localPosition) {
    eng::SceneObject* root = parent.createChild("Number3D");
    root->setLocalPosition(localPosition);
    auto* number = root->add<Number3D>();
    number->meshNumbers = DigitMeshes();
    static const eng::MeshPtr plate = eng::meshes::box({0.26f, 0.15f, 0.01f});
    static const eng::MaterialPtr plateMaterial = eng::makeMaterial(kPlate);
    static const eng::MaterialPtr inkMaterial = eng::makeMaterial(kInk);
    root->createChild("Plate")->add<eng::MeshRenderer>(plate, plateMaterial);
    // The index less one centres the row, at -0.068, 0 and 0.068 m. At z -0.008 a digit 0.004 deep
    // ends at -0.006, which leaves 1 mm to the back of the plate at -0.005 and keeps the faces
    // from flickering.
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject* holder = root->createChild("Digit" + std::to_string(i));
        // Read from behind: the hundreds on the viewer's left (-x), digits just behind the plate.
        holder->setLocalPosition({kDigitGap * static_cast<float>(i - 1), 0, -0.008f});
        number->meshRendererNumbers[static_cast<size_t>(i)] =
            holder->add<eng::MeshRenderer>(number->meshNumbers[0], inkMaterial);
    }
    return number;
}

} // namespace RedLightGreenLight
