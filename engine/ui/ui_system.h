#pragma once
// The UI system: once a frame, after the game's updates (the engine's late stage), it lays
// out every enabled canvas, sends pointer events to the topmost element under each
// pointer, and builds the frame's 2D draw list for the renderer: canvases by sort order,
// then scene order, each in tree order (later siblings on top), with the world labels
// under the menus.
//
// Hits: an element is hit when one of its graphics is a raycast target and the pointer
// is inside its rectangle (and every mask above it). Canvas groups that block no raycasts
// or are not interactable hide their subtree from the pointer entirely. A press goes to
// the first object from the hit element upward with a down (or click) handler; the click
// fires on release over the same handler, unless the press turned into a drag of
// something else (a list scrolled under a button). A press is weighed against the last
// drawn frame, which is what the player saw: an element that was not the topmost one
// under the pointer there (a popup that opened in the frame the finger came down, a row
// that glided under it) takes neither the press nor its click. The wheel goes to the
// first scroll handler under the mouse.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/draw2d.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace eng {

class WorldLabel;

struct UISystemDef {
    float dragThreshold = 10;                  // pixels before a press becomes a drag
    Vec2 labelReferenceResolution{1080, 1920}; // world labels' canvas units (match width)
    int labelSortOrder = -100;                 // labels draw under canvases sorted above this
};

// What the driver reports about an object.
struct UIElementInfo {
    bool exists = false;
    bool active = false;         // active in the hierarchy
    bool onCanvas = false;       // under an enabled canvas, with a rectangle
    Vec2 center{0, 0};           // pixels
    Vec4 screenRect{0, 0, 0, 0}; // x, y, width, height of the on-screen bounds, pixels
    bool interactable = false;   // active, a button/toggle on it interactable, every group above interactable
    std::string text;            // the first Text at or below it
    std::vector<std::string> components;
};

class UISystem : public EngineSystem {
  public:
    explicit UISystem(Engine& engine, const UISystemDef& def = {});
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The UI system serving an engine (null when none was made).
    static UISystem* forEngine(const Engine& engine);

    void lateUpdate() override;

    // The frame's UI, in pixels, for the renderer to draw over the scene.
    const DrawList2D& drawList() const { return drawList_; }

    // The camera for world canvases and world labels (the renderer sets it).
    void setViewProjection(std::function<Mat4()> provider) { viewProjection_ = std::move(provider); }

    Vec2 screenSize() const;
    // Lays out and draws now without sending events (tests; the driver after a change).
    void refresh();

    // The topmost hit element at a screen point (its object), or null.
    SceneObject* raycast(Vec2 screen) const;

    // --- driver support
    UIElementInfo describe(const SceneObject& object) const;
    static bool isInteractable(const SceneObject& object);
    static std::string textOf(const SceneObject& object);
    static std::vector<std::string> componentNames(const SceneObject& object);

  private:
    struct Node {
        glm::mat3 toScreen{1.0f};
        Rect rect;
        float alpha = 1;
        bool hittable = true;
        Vec4 clip{0, 0, 1e9f, 1e9f};
    };
    struct Hit {
        Graphic* graphic;
        glm::mat3 fromScreen;
        Rect rect;
        Vec4 clip;
    };
    // A hit of the last drawn frame; its graphic may have gone since.
    struct ShownHit {
        Ref<Graphic> graphic;
        glm::mat3 fromScreen;
        Rect rect;
        Vec4 clip;
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<SceneObject> press; // takes up and click
        Ref<SceneObject> drag;  // takes the drag events
        bool dragging = false;
        bool eligibleForClick = false;
        bool useThreshold = true;
    };

    void pass(bool draw);
    void drawLabels(Vec2 screen, const Mat4* vp);
    bool rootNode(const Canvas& canvas, Vec2 screen, const Mat4* vp, Node& out) const;
    static Node childNode(const Node& parent, SceneObject& o, bool arrange);
    void visit(SceneObject& o, const Node& n, bool draw, bool raycasts);
    // Resolves an object's node by walking down from its canvas (fresh, not from the last pass).
    bool resolve(const SceneObject& o, Node& out) const;

    // The topmost element under a point in the last drawn frame (null if it is gone).
    SceneObject* raycastShown(Vec2 screen) const;
    void processPointers();
    void processScroll();
    void pointerDown(Pointer& p, Vec2 pos);
    void pointerMove(Pointer& p, Vec2 pos, Vec2 delta);
    void pointerUp(Pointer& p, Vec2 pos);
    PointerEvent eventFor(const Pointer& p, Vec2 pos, Vec2 delta, SceneObject* hit) const;
    Pointer& pointer(int id);

    Engine& engine_;
    UISystemDef def_;
    DrawList2D drawList_;
    std::vector<Hit> hits_;
    std::vector<ShownHit> shown_, drawing_;
    std::vector<Canvas*> sorted_;
    std::vector<WorldLabel*> labels_;
    std::vector<Pointer> pointers_;
    std::function<Mat4()> viewProjection_;
};

} // namespace eng
