#pragma once
// Presses on things in the 3D world: when a touch or the mouse goes down where no UI
// element takes it, a ray from the main camera through that point finds the nearest
// collider, and the first component from the collider's object up through its parents
// that is a WorldPressHandler gets the press (a tooth, a card, a door...).
//
// Add the system after the UI system, so a press the UI takes this frame never also
// reaches the world behind it.
#include <optional>

#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"

namespace eng {

class Camera;

struct WorldPressEvent {
    int pointerId = -1;             // touch id, or -1 for the mouse
    Vec2 position{0, 0};            // pixels, origin top left
    RaycastHit hit;                 // the collider, the point and normal in world metres
    SceneObject* handler = nullptr; // the object whose component receives the press
};

class WorldPressHandler {
  public:
    virtual ~WorldPressHandler() = default;
    virtual void onWorldPress(const WorldPressEvent& e) = 0;
};

struct WorldPointerDef {
    float maxDistance = 500;     // metres along the ray
    LayerMask mask = kAllLayers; // layers a press can reach
    bool includeTriggers = true; // press targets are often triggers with no body
};

class WorldPointer : public EngineSystem {
  public:
    explicit WorldPointer(Engine& engine, const WorldPointerDef& def = {});
    ~WorldPointer() override;
    WorldPointer(const WorldPointer&) = delete;
    WorldPointer& operator=(const WorldPointer&) = delete;

    static WorldPointer* find(const Engine& engine);

    void lateUpdate() override;

    // What a press at that screen point would reach (no UI check, nothing sent); null
    // without a camera, a physics world or a hit.
    std::optional<RaycastHit> pick(Vec2 pixels) const;

  private:
    void press(int pointerId, Vec2 pixels);
    const Camera* camera() const;

    Engine& engine_;
    WorldPointerDef def_;
};

} // namespace eng
