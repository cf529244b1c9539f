#pragma once
// The root of a UI tree. A canvas lays its subtree out in canvas units that scale with the
// screen from a reference resolution, draws it, and takes pointer hits; canvases are drawn
// in sortOrder, then in scene order, later ones on top. A canvas below another canvas is
// drawn as part of it.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

enum class CanvasMode {
    Overlay,      // fills the screen, drawn over the 3D scene
    ScreenCamera, // fills the screen like Overlay (the renderer draws the UI after the scene)
    World,        // a rectangle in the world, projected through the camera
};

class Canvas : public ComponentOf<Canvas> {
  public:
    CanvasMode mode = CanvasMode::Overlay;
    int sortOrder = 0;
    Vec2 referenceResolution{1080, 1920}; // canvas units the design is laid out in
    // 0: scale with the screen's width, 1: with its height, between: a geometric blend.
    float matchWidthOrHeight = 0;
    bool raycasts = true; // takes pointer hits
    // World canvases: the camera to project with (null: the UI system's camera).
    std::function<Mat4()> viewProjection;

    // Canvas units to screen pixels for a screen of that size (Overlay/ScreenCamera).
    float scaleFactor(Vec2 screen) const;
    // The canvas rectangle in its own units and its plane-to-screen mapping; false when a
    // world canvas is behind the camera.
    bool rootGeometry(Vec2 screen, const Mat4* cameraViewProjection, Rect& rect, glm::mat3& toScreen) const;

    // A canvas with no canvas above it (drawn on its own).
    bool isRoot() const;

    // Every enabled canvas of every engine, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();

  protected:
    void onEnable() override;
    void onDisable() override;
};

// Alpha multiplied down the subtree; interactable and blocksRaycasts off make the subtree
// invisible to the pointer (it neither takes nor stops a press: what is below gets it).
class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the subtree's drawing and hits to this element's rectangle (screen-aligned).
class RectMask : public ComponentOf<RectMask> {};

} // namespace eng
