/*
 * Draws a RenderWorld through a camera, with a 2D overlay on top, into a framebuffer that
 * readPixels() and blitTo() copy from. Impl::render() plans the overlay first; if opaque quads
 * cover the target, the view is skipped and only what changed is painted. Otherwise collect()
 * sorts meshes into items, buildBatches() turns them into instanced runs in one shared buffer, and
 * the passes go opaque, sky, shadows, transparent, particles and lines, overlay. Camera, light and
 * point lights must be set before collect(). The bound mesh program is remembered, so code that
 * binds another resets boundProgram.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_internal.h"
#include "engine/render/overlay_damage.h"
#include "engine/render/overlay_plan.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "engine/render/texel_cache.h"

namespace eng {

namespace {
using gl::Instance;
using gl::Vertex;

constexpr float kShadowLift = 0.02f;       // metres above the ground, against z-fighting
constexpr float kParticleSoftness = 0.35f; // where a particle's rim starts to fade (0..1)

Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
uint8_t toByte(float v) {
    // Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5, then 128. Clamping
    // first keeps the cast from wrapping.
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Uploads data into buffer, growing (orphaning) it when needed.
void upload(GLenum target, GLuint buffer, const void* data, size_t bytes) {
    // glBufferData() replaces the whole storage, so draws already queued keep reading the old data
    // and no size has to be tracked. The buffer stays bound, which for an index buffer also
    // changes the bound vertex array.
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}
} // namespace

// The GL objects and per-frame state of one renderer. The GL context has to be current whenever
// its methods run, the destructor included.
struct Renderer::Impl {
    // One mesh draw before batching.
    struct Item {
        const MeshRenderer* renderer;
        gl::GpuMesh* gpu;
        GLuint texture;
        // Flag bits such as gl::kSkinned or gl::kTextured; the value also indexes meshPrograms.
        int variant;
        bool doubleSided;
        bool fog;
        float depth; // view-space z of the bounds' centre
        Instance instance;
    };
    // A run of consecutive instances drawn with one call.
    struct Batch {
        // Points into opaque, transparent or shadows, so these must not change between
        // buildBatches() and drawBatches().
        const Item* first;
        size_t instanceOffset; // index into instances
        GLsizei count;
    };

    std::string error;
    bool ok = false;
    int width = 0, height = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // Indexed by variant; a point-lit entry is not built until usable() wants it.
    gl::MeshProgram meshPrograms[gl::kVariantCount];
    bool pointLitFailed = false; // the point-lit programs would not build: drawn without them
    PointLightSet points;        // this frame's
    gl::OverlayProgram overlay, overlayTextured;
    gl::SkyProgram sky;
    gl::TextureCache textures;
    gl::MeshCache meshes;
    // Holds the instances of all three item lists; each batch reads from its own offset.
    GLuint instanceVbo = 0;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLuint skyVao = 0, skyVbo = 0;
    // Two units wide, so scaling it by a radius gives a disc of that radius.
    MeshPtr shadowDisc = meshes::plane({2, 2}, 1);
    OverlayPlan overlayPlan;
    OverlayDamage overlayDamage; // what changed of an overlay that covers the target
    PixelRect overlayLimit;      // the overlay draws only here (empty: no limit)
    TexelCache texels;
    bool skipHidden = true;
    int64_t frame = 0;
    RenderStats stats;

    // Per-frame scratch, kept to avoid allocating every frame.
    std::vector<Item> opaque, transparent, shadows;
    std::vector<Batch> batches;
    std::vector<Instance> instances;
    std::vector<Vertex> dynVertices;
    std::vector<uint32_t> dynIndices;
    std::vector<Vertex2D> skyVertices;

    // Frame constants.
    Mat4 view{1.0f}, viewProj{1.0f};
    Frustum cullFrustum; // the part of the view that shows through the overlay
    PixelRect shown;     // where the view shows (the whole target unless the overlay covers some)
    Vec3 eye{0}, camRight{1, 0, 0}, camUp{0, 1, 0}, camForward{0, 0, 1};
    Lighting light;
    // The variant whose program and uniforms are current, or -1 when that is unknown, which makes
    // useMeshProgram() send everything again.
    int boundProgram = -1;
    bool boundFog = true;

    // Set once the build was tried, whether it worked or not; ok holds the outcome.
    bool sceneProgramsBuilt = false;

    Impl() {
        // The 3D programs wait for the first view drawn: the first frames (boot, loading)
        // are only the overlay.
        if (!gl::buildOverlayProgram(false, overlay, error) ||
            !gl::buildOverlayProgram(true, overlayTextured, error))
            return;
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &dynVao);
        glGenBuffers(1, &dynVbo);
        glGenBuffers(1, &dynIbo);
        // The vertex layout and the index buffer binding are recorded in whichever vertex array is
        // bound, so each array is bound before its buffers are set up.
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        gl::setVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        setVertex2DLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        setVertex2DLayout();
        // Left unbound so that a later index buffer binding cannot alter the sky's vertex array.
        glBindVertexArray(0);
        // Reached only when both overlay programs were built; otherwise ok stays false and the
        // Renderer draws nothing.
        ok = true;
    }

    // False (and not ok any more) when they fail to build.
    bool buildScenePrograms() {
        // A failed build is not tried again: ok is false from then on, which stops overlay-only
        // drawing too.
        if (sceneProgramsBuilt) return ok;
        sceneProgramsBuilt = true;
        // The point-lit programs are built when a point light first needs one.
        for (int v = 0; v < gl::kVariantCount && ok; ++v)
            if (!(v & gl::kPointLit)) ok = gl::buildMeshProgram(v, meshPrograms[v], error);
        ok = ok && gl::buildSkyProgram(sky, error);
        if (!ok) log::error("renderer: {}", error);
        return ok;
    }

    static void setVertex2DLayout() {
        // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER and stores it in the
        // bound vertex array, so both must be bound before this runs.
        const GLsizei s = sizeof(Vertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s,
                              reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    }

    ~Impl() {
        // Names that are still 0, of objects never made, are ignored by the GL delete calls, so a
        // half-built renderer can go through here as well.
        for (auto& p : meshPrograms)
            glDeleteProgram(p.program);
        glDeleteProgram(overlay.program);
        glDeleteProgram(overlayTextured.program);
        glDeleteProgram(sky.program);
        const GLuint buffers[] = {instanceVbo, dynVbo, dynIbo, overlayVbo, overlayIbo, skyVbo};
        glDeleteBuffers(6, buffers);
        const GLuint vaos[] = {dynVao, overlayVao, skyVao};
        glDeleteVertexArrays(3, vaos);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colorRb);
        glDeleteRenderbuffers(1, &depthRb);
    }

    void resize(int w, int h) {
        // Storage needs at least one pixel each way, so zero and negative sizes become 1.
        w = std::max(1, w);
        h = std::max(1, h);
        if (w == width && h == height && fbo) return;
        // New storage has undefined contents, so the next covering overlay has to be painted
        // whole.
        overlayDamage.forget();
        width = w;
        height = h;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        // Clearing ok here makes later calls of Renderer::render() and renderOverlayOnly() return
        // at once.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "render target is incomplete";
            log::error("renderer: {} at {}x{}", error, w, h);
            ok = false;
        }
    }

    // The target keeps the frame before until clearTarget().
    void beginFrame() {
        ++frame;
        stats = {};
        // Makes the first useMeshProgram() send its uniforms again, as camera and light may have
        // changed since the last frame.
        boundProgram = -1;
        if (width == 0) resize(720, 1280);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glFrontFace(GL_CW); // our meshes wind clockwise seen from the front
        glCullFace(GL_BACK);
    }

    void clearTarget(const Color& clear) {
        // glClear() obeys the scissor box and the depth mask, so both are opened first; otherwise
        // old colour or depth would survive in places.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats.redrawnPixels = int64_t(width) * height;
    }

    // A frame the overlay paints wholly: drawn again only where it changed, when the
    // target still holds the frame before (planOverlay() has run).
    void drawCoveringOverlay(const DrawList2D& list, const Color& clear) {
        stats.sceneSkipped = true;
        overlayDamage.update(list, width, height);
        if (overlayDamage.whole()) {
            clearTarget(clear);
            drawOverlay(list);
            return;
        }
        // Each changed rectangle replays the overlay's commands under its own scissor limit. With
        // no rectangles nothing is drawn and the frame before stands.
        for (const PixelRect& r : overlayDamage.rects()) {
            overlayLimit = r;
            drawOverlay(list);
            stats.redrawnPixels += r.area();
        }
        // An empty limit means none; left set, it would cut the next frame's overlay down to the
        // last rectangle.
        overlayLimit = {};
    }

    // The variant itself, or without the point lights when their program cannot be built.
    int usable(int variant) {
        // A program built earlier goes on being used, even after another point-lit variant has
        // failed.
        if (!(variant & gl::kPointLit) || meshPrograms[variant].program) return variant;
        // After the first failure no further build is tried, so the error is logged once and not
        // again for each mesh and frame.
        if (!pointLitFailed) {
            std::string why;
            if (gl::buildMeshProgram(variant, meshPrograms[variant], why)) return variant;
            log::error("renderer: point lights off, their shader failed: {}", why);
            pointLitFailed = true;
        }
        return variant & ~gl::kPointLit;
    }

    void usePointLights(const gl::MeshProgram& p) const {
        glUniform1i(p.pointCount, points.count);
        if (points.count == 0) return;
        // The array goes out as points.count packed vectors, starting at its first float.
        // glUniform calls write to the program in use, so p's must be bound.
        glUniform4fv(p.pointPos, points.count, &points.position[0].x);
        glUniform3fv(p.pointColor, points.count, &points.color[0].x);
    }

    void useMeshProgram(int variant, bool fog) {
        const gl::MeshProgram& p = meshPrograms[variant];
        // Uniforms live in the program, so a repeat of the same variant and fog needs no calls.
        // When only fog differs, the program stays bound and just the fog uniform is sent.
        if (boundProgram == variant && boundFog == fog) return;
        if (boundProgram != variant) {
            glUseProgram(p.program);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            // light.direction is the way the light travels; the shader gets the way back to the
            // light.
            const Vec3 toLight = -glm::normalize(light.direction);
            glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
            const Color& c = light.color;
            glUniform3f(p.lightColor, c.r * light.intensity, c.g * light.intensity, c.b * light.intensity);
            glUniform3f(p.ambSky, light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
            glUniform3f(p.ambGround, light.ambientGround.r, light.ambientGround.g, light.ambientGround.b);
            glUniform3f(p.eye, eye.x, eye.y, eye.z);
            glUniform3f(p.fogColor, light.fog.color.r, light.fog.color.g, light.fog.color.b);
            glUniform1i(p.tex, 0);
            if (variant & gl::kPointLit) usePointLights(p);
        }
        const Fog& f = light.fog;
        const float mode =
            !fog ? 0.0f : (f.mode == FogMode::Linear ? 1.0f : (f.mode == FogMode::Exp ? 2.0f : 0.0f));
        // Mode is 0 for no fog, 1 for linear, 2 for exponential. The length of the linear stretch
        // goes out inverted: start 15 and end 110 give 1 / 95. The floor of 0.001 covers an end at
        // or before the start.
        glUniform4f(p.fog, f.start, 1.0f / std::max(1e-3f, f.end - f.start), f.density, mode);
        boundProgram = variant;
        boundFog = fog;
    }

    void collect(const RenderWorld& world) {
        opaque.clear();
        transparent.clear();
        shadows.clear();
        const Frustum& frustum = cullFrustum;
        for (const MeshRenderer* r : world.meshRenderers()) {
            if (!r->mesh || !r->material) continue;
            const Aabb bounds = r->worldBounds();
            // Comes before the frustum test, because a shadow can be in view while its caster is
            // not; addShadow() makes a test of its own.
            if (r->castShadow) addShadow(world, *r, bounds);
            if (!frustum.intersects(bounds)) {
                ++stats.culled;
                continue;
            }
            gl::GpuMesh* gpu = meshes.get(*r->mesh, instanceVbo, frame);
            if (!gpu) continue;
            const Material& m = *r->material;
            int variant = 0;
            // Both conditions matter: drawBatches() reads bones[0] for a skinned variant, so a
            // renderer without bones must not get that flag.
            if (!r->bones.empty() && r->mesh->skinned()) variant |= gl::kSkinned;
            GLuint tex = 0;
            if (m.texture) {
                variant |= gl::kTextured;
                tex = textures.get(*m.texture, frame);
            }
            // Only a lit mesh whose bounds some light reaches gets the point-lit program; the
            // others keep the plain one.
            if (m.lit && points.count > 0 && points.touches(bounds))
                variant = usable(variant | gl::kPointLit);
            Item it{r,
                    gpu,
                    tex,
                    variant,
                    m.doubleSided,
                    m.fog,
                    (view * Vec4(bounds.center(), 1)).z,
                    Instance{r->object()->localToWorld(), toVec4(mul(m.color, r->tint)),
                             Vec4(m.emissive.r, m.emissive.g, m.emissive.b, m.lit ? 1.0f : 0.0f)}};
            // Either reason is enough: a material not marked transparent, with colour alpha 1, is
            // still blended under a tint of alpha 0.5.
            const bool blended = m.transparent || it.instance.tint.w < 1.0f;
            (blended ? transparent : opaque).push_back(it);
        }
        // Apart from depth, the keys are the ones buildBatches() compares. It merges neighbours
        // only, so items that can share a draw must end up side by side.
        std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.gpu != b.gpu) return a.gpu < b.gpu;
            if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
            if (a.fog != b.fog) return a.fog < b.fog;
            return a.depth < b.depth; // front to back inside a batch helps early depth rejection
        });
        // Farthest first, since blending needs what lies behind to be painted already.
        std::sort(transparent.begin(), transparent.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
    }

    void addShadow(const RenderWorld& world, const MeshRenderer& r, const Aabb& bounds) {
        const Vec3 c = bounds.center();
        const float ground = r.shadowHeight ? *r.shadowHeight : world.groundHeightBelow(c);
        const Vec3 e = bounds.extents();
        const float radius = r.shadowRadius > 0 ? r.shadowRadius : std::max(e.x, e.z) * 1.2f;
        // Fades as the object rises above the ground.
        const float lift = std::max(0.0f, bounds.min.y - ground);
        // Fades linearly with height and is gone at four radii: with radius 0.5 that is 2 m, so a
        // lift of 0.5 leaves 0.75 of the strength. The floor of 0.1 keeps the divisor above zero.
        const float strength = r.shadowStrength * clamp01(1.0f - lift / std::max(0.1f, radius * 4));
        if (strength <= 0.01f || radius <= 0) return;
        // The caster's bounds do not tell whether the spot on the ground is in view, so the disc
        // gets a thin box of its own for the test.
        const Aabb disc{{c.x - radius, ground, c.z - radius}, {c.x + radius, ground + 0.01f, c.z + radius}};
        if (!cullFrustum.intersects(disc)) return;
        gl::GpuMesh* gpu = meshes.get(*shadowDisc, instanceVbo, frame);
        if (!gpu) return;
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(c.x, ground + kShadowLift, c.z));
        m = glm::scale(m, Vec3(radius, 1, radius));
        // Shadows share mesh, variant and flags, so they merge into one batch. The strength goes
        // in as the tint's alpha, and the 0 at the end of the last vector marks them unlit, as in
        // collect().
        shadows.push_back({&r, gpu, 0, gl::kRound, true, true, 0,
                           Instance{m, Vec4(0.05f, 0.06f, 0.12f, strength), Vec4(0)}});
    }

    // Lays the items' instances out contiguously and cuts them into batches.
    void buildBatches(const std::vector<Item>& items, bool merge) {
        // Keeps the first item from joining the last batch of the list laid out before it.
        const size_t firstBatch = batches.size();
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            instances.push_back(it.instance);
            // Bones are uniforms set per draw, so a skinned item gets a batch of its own. Starting
            // from no instances, mergeable items A A B A make three batches, at offsets 0, 2 and
            // 3.
            const bool joins =
                merge && batches.size() > firstBatch && !(it.variant & gl::kSkinned) &&
                batches.back().first->gpu == it.gpu && batches.back().first->texture == it.texture &&
                batches.back().first->variant == it.variant &&
                batches.back().first->doubleSided == it.doubleSided && batches.back().first->fog == it.fog;
            if (joins)
                ++batches.back().count;
            else
                batches.push_back({&it, instances.size() - 1, 1});
        }
    }

    void drawBatches(size_t from, size_t to, float roundInner) {
        for (size_t b = from; b < to; ++b) {
            const Batch& batch = batches[b];
            const Item& it = *batch.first;
            useMeshProgram(it.variant, it.fog);
            const gl::MeshProgram& p = meshPrograms[it.variant];
            // Set for each round batch, because the particles use the same program with another
            // value.
            if (it.variant & gl::kRound) glUniform1f(p.roundInner, roundInner);
            if (it.variant & gl::kSkinned) {
                const auto& bones = it.renderer->bones;
                glUniformMatrix4fv(p.bones, GLsizei(std::min<size_t>(bones.size(), kMaxBones)), GL_FALSE,
                                   &bones[0][0][0]);
            }
            if (it.texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, it.texture);
            }
            if (it.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glBindVertexArray(it.gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // The instance attributes are pointed at the batch's first instance, as OpenGL ES 3.0
            // draw calls take no base instance. The pointers capture the buffer bound just above.
            gl::setInstanceLayout(batch.instanceOffset * sizeof(Instance));
            glDrawElementsInstanced(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
            ++stats.drawCalls;
            stats.triangles += it.gpu->indexCount / 3 * batch.count;
        }
    }

    void drawSky(const Camera& cam) {
        // Colours at the corners of a coarse grid, from each corner's view ray; the
        // gradient is smooth enough that interpolating between them does not show.
        constexpr int kCols = 6, kRows = 24;
        const Mat4 inv = glm::inverse(viewProj);
        auto colourAt = [&](float x, float y) {
            // Takes a corner of the grid back to world space at mid depth. The direction from the
            // eye to that point is the view ray, and its y tells how far up it looks; rays below
            // the horizon count as 0 and get the horizon colour.
            const Vec4 w = inv * Vec4(x, y, 0, 1);
            const float up = std::max(0.0f, glm::normalize(Vec3(w) / w.w - eye).y);
            // The colour changes fastest near the horizon: up 0.2 gives 1 - 0.8^5, already about
            // 0.67 of the way to the top colour.
            const float t = 1.0f - std::pow(1.0f - up, 5.0f);
            return packColor(Color{lerp(cam.skyHorizon.r, cam.skyTop.r, t),
                                   lerp(cam.skyHorizon.g, cam.skyTop.g, t),
                                   lerp(cam.skyHorizon.b, cam.skyTop.b, t), 1});
        };
        // Rebuilt for each sky drawn, since the rays turn with the camera: 6 x 24 cells of two
        // triangles make 864 vertices.
        skyVertices.clear();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const float x0 = -1 + 2.0f * c / kCols, x1 = -1 + 2.0f * (c + 1) / kCols;
                const float y0 = -1 + 2.0f * r / kRows, y1 = -1 + 2.0f * (r + 1) / kRows;
                const Vertex2D a{{x0, y0}, {0, 0}, colourAt(x0, y0)}, b{{x1, y0}, {0, 0}, colourAt(x1, y0)};
                const Vertex2D d{{x1, y1}, {0, 0}, colourAt(x1, y1)}, e{{x0, y1}, {0, 0}, colourAt(x0, y1)};
                skyVertices.insert(skyVertices.end(), {a, b, d, a, d, e});
            }
        glUseProgram(sky.program);
        // Another program is bound now, so the remembered variant no longer holds.
        boundProgram = -1;
        // With LEQUAL a fragment at the far plane passes over a cleared pixel, where LESS would
        // reject it. LESS is put back after the draw for the passes that follow.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(skyVao);
        upload(GL_ARRAY_BUFFER, skyVbo, skyVertices.data(), skyVertices.size() * sizeof(Vertex2D));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(skyVertices.size()));
        ++stats.drawCalls;
        glDepthFunc(GL_LESS);
    }

    void pushVertex(const Vec3& p, const Vec2& uv, const Color& c) {
        dynVertices.push_back(Vertex{{p.x, p.y, p.z},
                                     {0, 1, 0},
                                     {uv.x, uv.y},
                                     {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)},
                                     {0, 0, 0, 0},
                                     {255, 0, 0, 0}});
    }

    void pushQuadIndices(uint32_t base) {
        // Makes two triangles of four corners given in order round the quad: base 8 adds 8, 9, 10,
        // 8, 10, 11.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            dynIndices.push_back(base + i);
    }

    // Billboards and line ribbons into the dynamic buffers; returns the particle index count.
    size_t buildDynamic(const RenderWorld& world) {
        dynVertices.clear();
        dynIndices.clear();
        for (const ParticleSystem* ps : world.particleSystems())
            for (const Particle& p : ps->particles()) {
                const float h = ps->sizeAt(p) * 0.5f;
                const Color c = ps->colorAt(p);
                // Spanning the quad with the camera's own axes keeps it facing the screen from
                // wherever it is seen.
                const Vec3 r = camRight * h, u = camUp * h;
                const uint32_t base = uint32_t(dynVertices.size());
                pushVertex(p.position - r + u, {0, 0}, c);
                pushVertex(p.position + r + u, {1, 0}, c);
                pushVertex(p.position + r - u, {1, 1}, c);
                pushVertex(p.position - r - u, {0, 1}, c);
                pushQuadIndices(base);
                ++stats.particles;
            }
        // Particles come first and lines after them in the same buffers; this count is where
        // drawDynamic() changes program.
        const size_t particleIndices = dynIndices.size();
        for (const LineRenderer* l : world.lineRenderers()) {
            const size_t n = l->points.size();
            if (n < 2) continue;
            for (size_t i = 0; i + 1 < n; ++i) {
                const Vec3 a = l->worldPoint(i), b = l->worldPoint(i + 1);
                const Vec3 along = b - a;
                // Perpendicular both to the segment and to the line towards the eye, so the ribbon
                // turns its flat side to the viewer.
                Vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
                // A segment of no length, or one pointing straight at the eye, has no such
                // direction, and normalising would divide by about zero.
                if (glm::dot(side, side) < 1e-12f) continue;
                side = glm::normalize(side) * (l->width * 0.5f);
                // The colour runs by point index, not by length: with 3 points the second segment
                // goes from 0.5 to 1.
                const Color ca =
                    l->useEndColor ? lerpColor(l->color, l->endColor, float(i) / float(n - 1)) : l->color;
                const Color cb =
                    l->useEndColor ? lerpColor(l->color, l->endColor, float(i + 1) / float(n - 1)) : l->color;
                const uint32_t base = uint32_t(dynVertices.size());
                pushVertex(a - side, {0, 0}, ca);
                pushVertex(a + side, {1, 0}, ca);
                pushVertex(b + side, {1, 1}, cb);
                pushVertex(b - side, {0, 1}, cb);
                pushQuadIndices(base);
            }
        }
        return particleIndices;
    }

    static Color lerpColor(const Color& a, const Color& b, float t) {
        return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
    }

    void drawDynamic(size_t particleIndices) {
        if (dynIndices.empty()) return;
        // Bound before the uploads, because the index buffer binding belongs to the vertex array;
        // with another one bound, the upload would change that one instead.
        glBindVertexArray(dynVao);
        upload(GL_ARRAY_BUFFER, dynVbo, dynVertices.data(), dynVertices.size() * sizeof(Vertex));
        upload(GL_ELEMENT_ARRAY_BUFFER, dynIbo, dynIndices.data(), dynIndices.size() * sizeof(uint32_t));
        gl::setConstantInstance();
        glDisable(GL_CULL_FACE);
        if (particleIndices > 0) {
            useMeshProgram(gl::kRound, true);
            glUniform1f(meshPrograms[gl::kRound].roundInner, kParticleSoftness);
            glDrawElements(GL_TRIANGLES, GLsizei(particleIndices), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        if (dynIndices.size() > particleIndices) {
            useMeshProgram(0, true);
            // The particles' indices are skipped by a byte offset: 10 particles are 60 indices, so
            // the lines start at byte 240.
            glDrawElements(GL_TRIANGLES, GLsizei(dynIndices.size() - particleIndices), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(particleIndices * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
    }

    // Works out what of the overlay shows (all of it when skipping is off).
    void planOverlay(const DrawList2D& list) {
        overlayPlan.run(list, width, height, [this](const Image& image, Vec2 uvMin, Vec2 uvMax) {
            return texels.region(image, uvMin, uvMax, frame);
        });
        stats.overlayQuads = overlayPlan.stats().quads;
        stats.overlayCulled = overlayPlan.stats().culled;
        stats.overlayPixels = overlayPlan.stats().drawnPixels;
        stats.overlayTexturedPixels = overlayPlan.stats().texturedPixels;
    }

    void drawOverlay(const DrawList2D& list) {
        if (list.commands.empty() || list.indices.empty()) return;
        // Planned indices point into this list's own vertices, so the plan must come from the same
        // list. Both ways into this method run planOverlay() first when skipping is on.
        const std::vector<uint32_t>& indices = skipHidden ? overlayPlan.indices() : list.indices;
        if (indices.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Alpha has factors of its own so that a target alpha of 1 stays 1: 0.5 over 1 gives 0.5 +
        // 1 x 0.5, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        // Both programs get their uniforms up front. The plain one comes last and is left bound,
        // which the starting value of textured relies on.
        for (const gl::OverlayProgram* p : {&overlayTextured, &overlay}) {
            glUseProgram(p->program);
            glUniform2f(p->screen, float(width), float(height));
            glUniform1i(p->tex, 0);
        }
        boundProgram = -1;
        bool textured = false; // the plain program is bound
        glBindVertexArray(overlayVao);
        upload(GL_ARRAY_BUFFER, overlayVbo, list.vertices.data(), list.vertices.size() * sizeof(Vertex2D));
        upload(GL_ELEMENT_ARRAY_BUFFER, overlayIbo, indices.data(), indices.size() * sizeof(uint32_t));
        glActiveTexture(GL_TEXTURE0);
        // Starts at 0 rather than at whatever the 3D passes left bound, so the first texture
        // needed does get bound.
        GLuint bound = 0;
        glDisable(GL_BLEND);
        bool blending = false;
        auto draw = [&](const DrawCmd2D& cmd, bool opaque) {
            // The sum is taken in size_t so that it does not wrap at 32 bits; a command reaching
            // past the index buffer is dropped.
            if (cmd.indexCount == 0 || size_t(cmd.firstIndex) + cmd.indexCount > indices.size()) return;
            PixelRect box = scissorFor(cmd.clip, width, height);
            if (!overlayLimit.empty())
                box = {std::max(box.x0, overlayLimit.x0), std::max(box.y0, overlayLimit.y0),
                       std::min(box.x1, overlayLimit.x1), std::min(box.y1, overlayLimit.y1)};
            // A clip and a limit that do not overlap give a negative width or height, which
            // glScissor() would reject with an error.
            if (box.empty()) return;
            // The box is top-left based; GL's scissor is bottom-left.
            glScissor(box.x0, height - box.y1, box.x1 - box.x0, box.y1 - box.y0);
            // Opaque quads replace what is under them: blending would give the same pixels.
            if (blending == opaque) {
                // The two flags are equal just when the blend state is wrong for this command, so
                // this switches only on a change.
                blending = !opaque;
                blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            }
            // Plain colour quads skip the texture fetch: most of the UI is flat panels.
            if ((cmd.image != nullptr) != textured) {
                textured = cmd.image != nullptr;
                glUseProgram(textured ? overlayTextured.program : overlay.program);
            }
            const GLuint tex = cmd.image ? textures.get(*cmd.image, frame) : 0;
            if (tex && tex != bound) {
                glBindTexture(GL_TEXTURE_2D, tex);
                bound = tex;
            }
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
        };
        // Without the plan nothing is known to be opaque, so the list's commands are all drawn
        // with blending.
        if (skipHidden)
            for (const OverlayPlan::Command& c : overlayPlan.commands())
                draw(c.cmd, c.opaque);
        else
            for (const DrawCmd2D& cmd : list.commands)
                draw(cmd, false);
        glDisable(GL_SCISSOR_TEST);
    }

    // Maps the clip space of the part of the target where the view shows (grown by a pixel
    // for rounding) to the whole clip space: what lies outside its frustum draws no pixel
    // there, and everywhere else the scissor drops it.
    Mat4 shownPart() const {
        // Pixel edges become clip coordinates from -1 to 1. On a target 100 wide that shows
        // columns 50 to 100, the grown edges are -0.02 and 1.02.
        const float x0 = float(shown.x0 - 1) / float(width) * 2 - 1,
                    x1 = float(shown.x1 + 1) / float(width) * 2 - 1;
        // Pixel rows count down from the top while clip space counts up, so the lower pixel edge
        // y1 gives the smaller value y0.
        const float y0 = 1 - float(shown.y1 + 1) / float(height) * 2,
                    y1 = 1 - float(shown.y0 - 1) / float(height) * 2;
        // With the whole target showing, the identity keeps the camera's own frustum instead of
        // one widened by the extra pixel.
        if (x0 <= -1 && y0 <= -1 && x1 >= 1 && y1 >= 1) return Mat4(1.0f);
        Mat4 m(1.0f);
        // Scale and offset take x0 to -1 and x1 to 1: edges -0.02 and 1.02 give 2 / 1.04 and -1 /
        // 1.04. The offset sits in the column multiplied by w, so it holds before the perspective
        // divide.
        m[0][0] = 2 / (x1 - x0);
        m[3][0] = -(x1 + x0) / (x1 - x0);
        m[1][1] = 2 / (y1 - y0);
        m[3][1] = -(y1 + y0) / (y1 - y0);
        return m;
    }

    void render(const RenderWorld& world, const Camera& cam, const DrawList2D* overlayList) {
        // Tried before beginFrame(), so a failed build leaves the target and the stats as they
        // were.
        if (!buildScenePrograms()) return;
        const bool skyClear = cam.clear == CameraClear::Sky;
        const Color clear = skyClear ? cam.skyHorizon : cam.clearColor;
        beginFrame();
        if (overlayList && skipHidden) {
            planOverlay(*overlayList);
            if (overlayPlan.viewLeft().empty()) {
                // The overlay paints every pixel opaque: nothing of the camera's view would show.
                drawCoveringOverlay(*overlayList, clear);
                finishFrame();
                return;
            }
        }
        // The target is about to hold the 3D view, so an overlay that covers it next time must not
        // reuse its pixels.
        overlayDamage.forget();
        // Has to come before the scissor is set up, because clearTarget() turns the scissor test
        // off.
        clearTarget(clear);
        shown = overlayList && skipHidden ? overlayPlan.viewLeft() : PixelRect{0, 0, width, height};
        if (shown.area() < int64_t(width) * height) {
            // Only there does the view show through the overlay.
            glEnable(GL_SCISSOR_TEST);
            // GL counts rows from the bottom: on a target 1280 high, rows 100 to 300 become a box
            // that starts at 980 and is 200 tall.
            glScissor(shown.x0, height - shown.y1, shown.x1 - shown.x0, shown.y1 - shown.y0);
        }
        const SceneObject* co = cam.object();
        eye = co->position();
        camRight = co->right();
        camUp = co->up();
        camForward = co->forward();
        view = cam.viewMatrix();
        viewProj = cam.projectionMatrix(float(width) / float(height)) * view;
        cullFrustum = Frustum(shownPart() * viewProj);
        light = world.effectiveLighting();
        // Chosen with the full view, not cullFrustum, so which lights are kept does not depend on
        // what the overlay covers. collect() needs the result to pick variants.
        points = pickPointLights(world.pointLights(), Frustum(viewProj), eye);
        stats.pointLights = points.count;

        collect(world);
        instances.clear();
        batches.clear();
        // The batches form three ranges in a row: opaque up to opaqueEnd, shadows up to shadowEnd,
        // then transparent. Only the transparent ones stay unmerged, one draw per item in sorted
        // order.
        buildBatches(opaque, true);
        const size_t opaqueEnd = batches.size();
        buildBatches(shadows, true);
        const size_t shadowEnd = batches.size();
        buildBatches(transparent, false);
        if (!instances.empty())
            upload(GL_ARRAY_BUFFER, instanceVbo, instances.data(), instances.size() * sizeof(Instance));
        stats.meshes = int(opaque.size() + transparent.size());
        // Shadow batches are left out: with opaqueEnd 5, shadowEnd 6 and 8 batches in all, this
        // counts 5 + 2 = 7.
        stats.meshBatches = int(opaqueEnd + (batches.size() - shadowEnd));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        drawBatches(0, opaqueEnd, 0);
        // Comes after the opaque meshes, so that the depth test can drop the sky they hide.
        if (skyClear) drawSky(cam);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against the opaque ones but write no depth; otherwise a near
        // one would hide what is drawn behind it later.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadows slightly towards the viewer, in addition to kShadowLift, so that they
        // do not flicker against the ground.
        glPolygonOffset(-1.0f, -2.0f);
        drawBatches(opaqueEnd, shadowEnd, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
        drawBatches(shadowEnd, batches.size(), 0);
        // buildDynamic() runs first, being the argument, and fills the arrays that drawDynamic()
        // then uploads.
        drawDynamic(buildDynamic(world));
        glDepthMask(GL_TRUE);

        if (overlayList) drawOverlay(*overlayList);
        finishFrame();
    }

    void finishFrame() {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        // Runs on every 120th frame and only after drawing, when this frame's items no longer need
        // their cache entries.
        if (frame % 120 == 0) {
            textures.evict(frame);
            meshes.evict(frame);
            texels.evict(frame);
        }
    }
};

// Needs a current GL context. A failure is not thrown but kept for ok() and error().
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    if (!impl_->ok) log::error("renderer: {}", impl_->error);
}
Renderer::~Renderer() = default;

bool Renderer::ok() const {
    return impl_->ok;
}
const std::string& Renderer::error() const {
    return impl_->error;
}
void Renderer::resize(int width, int height) {
    impl_->resize(width, height);
}
int Renderer::width() const {
    return impl_->width;
}
int Renderer::height() const {
    return impl_->height;
}
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}
void Renderer::setSkipHidden(bool skip) {
    // While this is off, each frame drawn forgets the overlay's damage, so switching it on again
    // starts with a whole redraw.
    impl_->skipHidden = skip;
}
void Renderer::redrawWhole() {
    // Makes the next covering overlay paint the whole target instead of keeping pixels from the
    // frame before.
    impl_->overlayDamage.forget();
}

void Renderer::render(const Camera& camera, const DrawList2D* overlay) {
    const RenderWorld* world = RenderWorld::find(camera.engine());
    // In builds without asserts the call just returns, and the target keeps its last frame.
    assert(world && "the camera's engine has no RenderWorld");
    if (!world) return;
    render(*world, camera, overlay);
}

void Renderer::render(const RenderWorld& world, const Camera& camera, const DrawList2D* overlay) {
    if (!impl_->ok) return;
    impl_->render(world, camera, overlay);
}

void Renderer::renderOverlayOnly(const Color& clear, const DrawList2D* overlay) {
    if (!impl_->ok) return;
    Impl& r = *impl_;
    // Does not build the 3D programs, so a loading screen need not wait for them. Without an
    // overlay the frame is just the clear colour.
    r.beginFrame();
    if (overlay && r.skipHidden) {
        r.planOverlay(*overlay);
        if (r.overlayPlan.viewLeft().empty()) {
            r.drawCoveringOverlay(*overlay, clear);
            r.finishFrame();
            return;
        }
    }
    r.overlayDamage.forget();
    r.clearTarget(clear);
    if (overlay) r.drawOverlay(*overlay);
    r.finishFrame();
}

Image Renderer::readPixels() const {
    Image img(std::max(0, impl_->width), std::max(0, impl_->height));
    // Before the first resize() or frame there is no framebuffer to read, and the image comes back
    // without pixels.
    if (!impl_->fbo || img.width == 0) return img;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom to top.
    const size_t row = size_t(img.width) * 4;
    // The first image row is the last one read: at height 3, rows 0, 1, 2 come from raw rows 2, 1,
    // 0.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + size_t(img.height - 1 - y) * row, row, img.rgba.data() + size_t(y) * row);
    return img;
}

void Renderer::finish() const {
    // Blocks until the GPU has carried out the commands given so far.
    glFinish();
}

void Renderer::blitTo(unsigned target, int x, int y, int w, int h) const {
    if (!impl_->fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Stretches the whole frame to w x h pixels at x, y of the target. GL allows linear filtering
    // here because only colour is copied.
    glBlitFramebuffer(0, 0, impl_->width, impl_->height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The blit needed separate read and draw bindings; this puts both back to the renderer's own
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
}

} // namespace eng
