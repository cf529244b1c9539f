/*
 * Makes the marble templates that FreeMarble clones: for each look it paints a swirl texture,
 * wraps it on a ball inside a clear shell, and adds the collider, body and MarbleController. The
 * two sides go through the same steps and differ in their look tables and object names. The
 * templates stay under an inactive holder, so only their clones take part in the match.
 */
#include "modes/marbles/marble_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "engine/core/image.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/render/mesh.h"
#include "modes/marbles/marble_controller.h"
#include "modes/marbles/marbles_mode.h"

namespace ShootingMarble {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kTexW = 128, kTexH = 64;
constexpr float kShell = 1.06f; // the glass shell's size over the swirl ball's
// Rolling glass on packed dirt: it slows over a few metres and stops dead in the hole.
const eng::RigidbodyDef kBody{
    .mass = kMarbleMass, .drag = 0.35f, .angularDrag = 0.6f, .maxAngularVelocity = 60};
const eng::PhysicsMaterial kGlass{.friction = 0.5f, .bounciness = 0.05f};

struct Look {
    eng::Color swirl, core;
    // Must be a whole number, or the wave would not meet itself where the texture's left and right
    // edges join.
    int turns; // swirl waves round the ball
    int bands; // 1 thick band, 2 thin ones (the two sides differ in pattern, not only colour)
};
const Look kPlayerLooks[] = {{eng::Color::rgb(0xffb41f), eng::Color::rgb(0xfff4d6), 2, 2},
                             {eng::Color::rgb(0xff5a7a), eng::Color::rgb(0xffe9ee), 3, 2},
                             {eng::Color::rgb(0x3fd46b), eng::Color::rgb(0xeafff0), 2, 2}};
const Look kEnemyLooks[] = {{eng::Color::rgb(0x2f7de1), eng::Color::rgb(0xe6f0ff), 2, 1},
                            {eng::Color::rgb(0x8e5bd6), eng::Color::rgb(0xf1e9ff), 3, 1},
                            {eng::Color::rgb(0x14b8b0), eng::Color::rgb(0xe3fffb), 2, 1}};

// Clamps first, so a colour slightly out of range can't wrap round in the 8-bit value, then
// rounds: 0.5 becomes 128.
uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The swirl: bands winding round the ball, soft at their edges, on clear pale glass.
std::shared_ptr<eng::Image> swirlTexture(const Look& look) {
    auto img = std::make_shared<eng::Image>(kTexW, kTexH);
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            const float u = float(x) / kTexW, v = float(y) / kTexH;
            float band = 0;
            for (int b = 0; b < look.bands; ++b) {
                // Half a wave apart, the second band mirrors the first, so the two cross at
                // mid-height.
                const float phase = float(b) * kPi;
                // The centre swings between 0.24 and 0.76. With the thick band's 0.13 on either
                // side the swirl stays within 0.11 to 0.89, clear of the poles, where the texture
                // is pinched together.
                const float centre = 0.5f + 0.26f * std::sin(2 * kPi * u * float(look.turns) + phase);
                const float width = look.bands == 1 ? 0.13f : 0.07f;
                // Falls from 1 at the band's centre to 0 at its width: 0.065 away in a 0.13 band
                // gives 0.5. The larger value wins, so crossing bands don't add up to more than 1.
                band = std::max(band, 1 - std::clamp(std::fabs(v - centre) / width, 0.0f, 1.0f));
            }
            // Smooths the straight slope so the edge has no visible crease: 0.25 becomes about
            // 0.16, while 0, 0.5 and 1 stay as they are.
            band = band * band * (3 - 2 * band);
            // Blends from the core colour at band 0 to the swirl colour at band 1.
            const eng::Color c{look.core.r + (look.swirl.r - look.core.r) * band,
                               look.core.g + (look.swirl.g - look.core.g) * band,
                               look.core.b + (look.swirl.b - look.core.b) * band, 1};
            uint8_t* p = img->pixel(x, y);
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
        }
    return img;
}

// Puts the swirl ball, physics and controller on one object, with the glass as a child that is
// only drawn. InputManager finds the controller through the collider's object, so these two must
// stay together.
eng::SceneObject* marbleTemplate(eng::Scene& scene, eng::SceneObject* parent, const Look& look, bool player,
                                 int index, float goalRestSeconds) {
    eng::SceneObject* o =
        scene.create(std::string(player ? "PlayerMarble" : "EnemyMarble") + std::to_string(index), parent);
    // The grab ray looks at this layer alone, so on another one the marble could not be picked up.
    o->setLayer(kMarbleLayer);
    auto swirl = eng::makeMaterial({1, 1, 1, 1});
    swirl->texture = swirlTexture(look);
    swirl->emissive = {look.swirl.r * 0.18f, look.swirl.g * 0.18f, look.swirl.b * 0.18f, 1};
    o->add<eng::MeshRenderer>(eng::meshes::sphere(kMarbleRadius, 20, 12), swirl)->castShadow = true;
    // Clear glass over the swirl, with a cool sheen.
    eng::SceneObject* shell = scene.create("Glass", o);
    shell->setLayer(kMarbleLayer);
    auto glass = eng::makeMaterial({0.85f, 0.95f, 1.0f, 0.28f});
    glass->emissive = {0.12f, 0.14f, 0.16f, 1};
    // The ball inside already casts a shadow, and one from the clear shell would make it look
    // solid.
    shell->add<eng::MeshRenderer>(eng::meshes::sphere(kMarbleRadius * kShell, 20, 12), glass)->castShadow =
        false;
    auto* collider = o->add<eng::SphereCollider>(kMarbleRadius);
    collider->setMaterial(kGlass);
    o->add<eng::Rigidbody>(kBody);
    auto* m = o->add<MarbleController>();
    // A starting value only: SetPlayerTurn sets it again from def each time a marble is readied.
    m->goalRestSeconds = goalRestSeconds;
    return o;
}

} // namespace

// Returns one template per look, in table order. The pointers refer to objects in the scene and
// are good only while those exist, so the holder must outlast the match.
std::vector<const eng::SceneObject*> BuildMarbleTemplates(eng::Scene& scene, bool player,
                                                          float goalRestSeconds) {
    eng::SceneObject* holder = scene.create(player ? "PlayerMarbleTemplates" : "EnemyMarbleTemplates");
    holder->setActive(false);
    std::vector<const eng::SceneObject*> out;
    int i = 0;
    for (const Look& look : player ? std::span<const Look>(kPlayerLooks) : std::span<const Look>(kEnemyLooks))
        out.push_back(marbleTemplate(scene, holder, look, player, i++, goalRestSeconds));
    return out;
}

} // namespace ShootingMarble
