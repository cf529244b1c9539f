#pragma once
// The OpenGL ES 3 renderer: draws a RenderWorld through a Camera into its own colour and
// depth target, then a 2D overlay on top. Needs a current GLES 3 context (a Presenter
// makes one); headless runs simply have no Renderer.
//
// A frame: opaque meshes batched by mesh and texture and drawn instanced; the sky where
// nothing was drawn; blob shadows; transparent meshes back to front; particles and lines;
// the overlay (alpha blended, scissored per command). What opaque overlay quads cover is
// not drawn: hidden overlay quads are left out, the 3D view is drawn only where it shows
// (meshes wholly outside that part are culled) and not at all when the overlay covers it
// (see overlay_plan.h); an overlay that covers everything is drawn again only where it
// changed since the frame before (overlay_damage.h). Lighting is per vertex (one sun, hemisphere ambient,
// fog), which keeps the per-pixel cost low on software rasterisers; only meshes within a point light's reach
// are shaded per pixel (point_light.h).
#include <memory>
#include <string>

#include "engine/core/draw2d.h"
#include "engine/core/image.h"

namespace eng {

class Camera;
class RenderWorld;

struct RenderStats {
    int drawCalls = 0;
    int meshBatches = 0; // instanced draws of mesh renderers
    int triangles = 0;
    int meshes = 0; // mesh renderers drawn (after culling)
    int culled = 0; // mesh renderers outside the camera
    int particles = 0;
    int overlayQuads = 0;              // quads in the overlay
    int overlayCulled = 0;             // of them, left out as hidden under opaque ones
    int64_t overlayPixels = 0;         // pixels the drawn overlay quads reach (each time)
    int64_t overlayTexturedPixels = 0; // of them, drawn with a texture
    bool sceneSkipped = false;         // the overlay covered the whole view opaquely
    int64_t redrawnPixels = 0;         // pixels drawn again (a still overlay that covers all: none)
    int pointLights = 0;               // point lights shading this frame
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders failed to build (error() says why); the 3D view's are built
    // when the first one is drawn.
    bool ok() const;
    const std::string& error() const;

    // Sets the size of the render target in pixels (kept until changed).
    void resize(int width, int height);
    int width() const;
    int height() const;

    // Draws the camera's world, then overlay (may be null).
    void render(const Camera& camera, const DrawList2D* overlay);
    void render(const RenderWorld& world, const Camera& camera, const DrawList2D* overlay);
    // Only the overlay over a clear colour (no camera yet, e.g. a loading screen).
    void renderOverlayOnly(const Color& clear, const DrawList2D* overlay);

    // The last frame, rows top to bottom.
    Image readPixels() const;
    // Copies the last frame into the bound framebuffer `target` (0: the window) at the
    // given rectangle, scaled with linear filtering.
    void blitTo(unsigned target, int x, int y, int w, int h) const;
    const RenderStats& stats() const;
    // Whether what opaque overlay quads cover is left out (on by default; the pictures are
    // the same either way, which tests compare).
    void setSkipHidden(bool skip);
    // The next frame is drawn whole, even where it is the same as this one (something
    // else drew into the target, or a benchmark wants the cost of a frame that changes).
    void redrawWhole();
    // Waits until the GPU has finished the frame (timing; read-backs wait by themselves).
    void finish() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
