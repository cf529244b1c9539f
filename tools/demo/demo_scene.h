#pragma once
// Scenes shared by the render tests and the render benchmark: a small stage in the
// game's look (sand floor, toy primitives, blob shadows, sparks, a start line) and a
// UI-like overlay.
#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace demo {

using namespace eng;

inline const Color kSand = Color::rgb(0xe9d3a1);
inline const Color kRed = Color::rgb(0xe8363d);
inline const Color kYellow = Color::rgb(0xffcf33);
inline const Color kPink = Color::rgb(0xff5fa8);
inline const Color kGreen = Color::rgb(0x35c46a);
inline const Color kTeal = Color::rgb(0x2bb3c0);
inline const Color kNavy = Color::rgb(0x1f2a56);
inline const Color kConcrete = Color::rgb(0xb9bcc4);

struct Stage {
    Camera* camera = nullptr;
    MeshRenderer* floor = nullptr;
    MeshRenderer* redBox = nullptr;
    MeshRenderer* floatingBall = nullptr;
    ParticleSystem* sparks = nullptr;
    LineRenderer* line = nullptr;
};

inline MeshRenderer* addMesh(Scene& s, const char* name, MeshPtr mesh, const Color& color, const Vec3& pos,
                             bool shadow = false) {
    SceneObject* o = s.create(name);
    o->setPosition(pos);
    auto* r = o->add<MeshRenderer>(std::move(mesh), makeMaterial(color));
    r->castShadow = shadow;
    return r;
}

inline Camera* addCamera(Scene& s, const Vec3& pos, const Vec3& target, float fov) {
    SceneObject* o = s.create("Main Camera");
    o->setPosition(pos);
    o->lookAt(target);
    auto* c = o->add<Camera>();
    c->fieldOfView = fov;
    return c;
}

inline void addSun(Scene& s) {
    SceneObject* sun = s.create("Sun");
    sun->setRotation(lookRotation(glm::normalize(Vec3(-0.45f, -0.8f, 0.55f))));
    sun->add<DirectionalLight>();
}

// The test stage: a red box and a floating yellow ball casting blob shadows, a pink
// guard-like pillar, a teal cone, sparks and a white start line.
inline Stage buildStage(Scene& s) {
    Stage st;
    st.camera = addCamera(s, {0, 5, -8}, {0, 1.2f, 4}, 55);
    addSun(s);
    st.floor = addMesh(s, "Floor", meshes::plane({60, 60}, 1), kSand, {0, 0, 0});
    st.redBox = addMesh(s, "RedBox", meshes::box({1.2f, 1.2f, 1.2f}), kRed, {-1.5f, 0.6f, 2}, true);
    st.redBox->object()->setEuler({0, 20, 0});
    st.floatingBall = addMesh(s, "Ball", meshes::sphere(0.6f, 16, 10), kYellow, {1.6f, 1.3f, 2.5f}, true);
    addMesh(s, "Pillar", meshes::cylinder(0.45f, 2.2f, 14), kPink, {0.3f, 1.1f, 6}, true);
    addMesh(s, "Cone", meshes::cone(0.5f, 1.1f, 12), kTeal, {2.8f, 0.55f, 5.5f}, true);
    addMesh(s, "Pill", meshes::capsule(0.35f, 1.6f, 12, 3), kGreen, {-3.2f, 0.8f, 6.5f}, true);
    auto block = meshes::box({3, 2, 1});
    for (int i = 0; i < 8; ++i) // a low wall of concrete blocks at the back
        addMesh(s, "Wall", block, i % 2 ? kConcrete : Color::rgb(0xa9adb8),
                {-10.5f + 3.0f * float(i), 1, 20});

    SceneObject* fx = s.create("Sparks");
    fx->setPosition({-1.5f, 1.3f, 2});
    st.sparks = fx->add<ParticleSystem>();
    st.sparks->rate = 40;
    st.sparks->burst = 20;
    st.sparks->speedMin = 1.5f;
    st.sparks->speedMax = 3;
    st.sparks->startColor = Color::rgb(0xfff3a0);
    st.sparks->endColor = Color::rgb(0xff8a3d, 0);
    st.sparks->startSize = 0.22f;
    st.sparks->endSize = 0.06f;

    SceneObject* lineObj = s.create("StartLine");
    st.line = lineObj->add<LineRenderer>();
    st.line->setPoints({{-4, 0.03f, 0.2f}, {4, 0.03f, 0.2f}});
    st.line->width = 0.18f;
    st.line->color = Color{1, 1, 1, 1};
    return st;
}

// A panel near the bottom with a button and a coin: a stand-in for the UI.
struct OverlayRects {
    Vec2 panelMin, panelMax, buttonMin, buttonMax;
};

inline OverlayRects buildOverlay(DrawList2D& dl, int w, int h) {
    const float fw = float(w), fh = float(h);
    OverlayRects r{{fw * 0.08f, fh * 0.74f},
                   {fw * 0.92f, fh * 0.9f},
                   {fw * 0.25f, fh * 0.79f},
                   {fw * 0.75f, fh * 0.86f}};
    dl.clear();
    dl.addQuad({0, 0}, {fw, fh * 0.07f}, {0, 0}, {1, 1}, packColor(Color::rgb(0x000000, 0.25f)));
    dl.addQuad(r.panelMin, r.panelMax, {0, 0}, {1, 1}, packColor(kNavy));
    dl.addQuad(r.buttonMin, r.buttonMax, {0, 0}, {1, 1}, packColor(kGreen));
    dl.addQuad({fw * 0.04f, fh * 0.015f}, {fw * 0.04f + fh * 0.04f, fh * 0.055f}, {0, 0}, {1, 1},
               packColor(kYellow));
    return r;
}

// The benchmark's scene: figures of about 500 triangles (capsule body, sphere head,
// box limbs, sharing meshes), sparks and a stage.
struct Crowd {
    Camera* camera = nullptr;
    int triangles = 0;
};

inline Crowd buildCrowd(Scene& s, int figures, int particles) {
    Crowd c;
    c.camera = addCamera(s, {0, 9, -9}, {0, 0, 6}, 55);
    addSun(s);
    addMesh(s, "Floor", meshes::plane({80, 80}, 1), kSand, {0, 0, 0});
    auto body = meshes::capsule(0.35f, 1.1f, 16, 4);
    auto head = meshes::sphere(0.26f, 12, 8);
    auto limb = meshes::box({0.16f, 0.6f, 0.16f});
    const Color suits[] = {kGreen, kTeal, kPink, kRed, kYellow};
    for (int i = 0; i < figures; ++i) {
        const Vec3 at{-4.0f + 2.0f * float(i % 5), 0, 1.5f + 2.2f * float(i / 5)};
        SceneObject* fig = s.create("Figure");
        fig->setPosition(at);
        auto part = [&](MeshPtr m, const Color& col, const Vec3& p, bool shadow) {
            SceneObject* o = s.create("Part", fig);
            o->setLocalPosition(p);
            auto* r = o->add<MeshRenderer>(m, makeMaterial(col));
            r->castShadow = shadow;
            r->shadowRadius = 0.55f;
            c.triangles += int(m->triangleCount());
        };
        part(body, suits[i % 5], {0, 1.05f, 0}, true);
        part(head, Color::rgb(0xf2c9a0), {0, 1.85f, 0}, false);
        for (float sx : {-1.0f, 1.0f}) {
            part(limb, kNavy, {0.14f * sx, 0.3f, 0}, false);
            part(limb, suits[i % 5], {0.45f * sx, 1.05f, 0}, false);
        }
    }
    SceneObject* fx = s.create("Sparks");
    fx->setPosition({0, 0.5f, 5});
    auto* ps = fx->add<ParticleSystem>();
    ps->maxParticles = particles;
    ps->burst = particles;
    ps->loop = false;
    ps->lifetimeMin = ps->lifetimeMax = 1e6f; // stays for the whole run
    ps->speedMin = ps->speedMax = 0;
    ps->emitRadius = 3;
    ps->startColor = ps->endColor = kYellow;
    ps->startSize = ps->endSize = 0.3f;
    return c;
}

// About quadCount quads over the whole screen: a dim cover, panels and small icons.
inline void buildBusyOverlay(DrawList2D& dl, int w, int h, int quadCount) {
    dl.clear();
    const float fw = float(w), fh = float(h);
    dl.addQuad({0, 0}, {fw, fh}, {0, 0}, {1, 1}, packColor(Color::rgb(0x000000, 0.2f)));
    for (int i = 1; i < quadCount; ++i) {
        const float x = float(i % 10) * fw / 10, y = float(i / 10) * fh / 10;
        dl.addQuad({x + 4, y + 4}, {x + fw / 10 - 4, y + fh / 10 - 4}, {0, 0}, {1, 1},
                   packColor(i % 3 ? Color::rgb(0x1f2a56, 0.6f) : Color::rgb(0x35c46a, 0.8f)));
    }
}

} // namespace demo
