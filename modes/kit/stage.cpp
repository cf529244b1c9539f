/*
 * Builds a mode scene's fixed parts as named objects and returns the component or object for
 * further tuning. SceneLook is the one that acts later: it swaps its fog and ambient into the
 * shared lighting on enable and puts the saved values back on disable.
 */
#include "modes/kit/stage.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace Quorrel::kit {

eng::Camera* BuildCamera(eng::Scene& scene, const CameraDef& def) {
    eng::SceneObject* o = scene.create("Main Camera");
    o->setPositionAndRotation(def.position, def.rotation);
    auto* camera = o->add<eng::Camera>();
    camera->fieldOfView = def.fieldOfView;
    camera->farClip = def.farClip;
    camera->depth = def.depth;
    // Without a colour the camera keeps the clear mode it was constructed with.
    if (def.clearColor) {
        camera->clear = eng::CameraClear::Color;
        camera->clearColor = *def.clearColor;
    }
    return camera;
}

eng::DirectionalLight* BuildSun(eng::Scene& scene, const SunDef& def) {
    eng::SceneObject* o = scene.create("Sun");
    // direction need not have unit length but must not be zero, which cannot be normalised.
    o->setRotation(eng::lookRotation(glm::normalize(def.direction), eng::kUp));
    auto* light = o->add<eng::DirectionalLight>();
    light->intensity = def.intensity;
    return light;
}

void SceneLook::onEnable() {
    eng::RenderWorld* w = eng::RenderWorld::find(engine());
    if (!w) return;
    eng::Lighting& light = w->lighting();
    previous_ = light.fog;
    light.fog = fog;
    // Saved even when ambient is unset; onDisable then skips it, so changes made elsewhere to the
    // ambient meanwhile survive.
    previousAmbient_ = {light.ambientSky, light.ambientGround};
    if (ambient) light.ambientSky = ambient->sky, light.ambientGround = ambient->ground;
}

void SceneLook::onDisable() {
    eng::RenderWorld* w = eng::RenderWorld::find(engine());
    if (!w) return;
    w->lighting().fog = previous_;
    // The comma makes both assignments one statement under the if. Clearing ambient while enabled
    // would skip them and leave the scene's colours in the world.
    if (ambient)
        w->lighting().ambientSky = previousAmbient_.sky,
        w->lighting().ambientGround = previousAmbient_.ground;
}

SceneLook* BuildSceneLook(eng::Scene& scene, const eng::Fog& fog,
                          const std::optional<SceneAmbient>& ambient) {
    eng::SceneObject* o = scene.create("SceneLook");
    // Inactive until the fields are filled, because onEnable copies them into the world once; on
    // an active object it could apply the default fog instead.
    o->setActive(false);
    auto* look = o->add<SceneLook>();
    look->fog = fog;
    look->ambient = ambient;
    o->setActive(true);
    return look;
}

eng::SceneObject* Solid(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                        eng::MeshPtr mesh, eng::MaterialPtr material, const eng::Vec3& position,
                        const eng::Vec3& euler, const eng::Vec3& scale, bool castShadow) {
    eng::SceneObject* o = scene.create(name, parent);
    o->setLocalPosition(position);
    o->setLocalEuler(euler);
    o->setLocalScale(scale);
    o->add<eng::MeshRenderer>(std::move(mesh), std::move(material))->castShadow = castShadow;
    return o;
}

eng::SceneObject* Solid(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                        eng::MeshPtr mesh, const eng::Color& color, const eng::Vec3& position,
                        const eng::Vec3& euler, const eng::Vec3& scale, bool castShadow) {
    return Solid(scene, parent, name, std::move(mesh), eng::makeMaterial(color), position, euler, scale,
                 castShadow);
}

eng::SceneObject* BoxWall(eng::Scene& scene, eng::SceneObject* parent, const std::string& name,
                          const eng::Vec3& size, const eng::Vec3& position) {
    eng::SceneObject* o = scene.create(name, parent);
    // A world position, unlike Solid's local one, so a parent's offset does not shift where the
    // wall is placed.
    o->setPosition(position);
    o->add<eng::BoxCollider>(size);
    return o;
}

} // namespace Quorrel::kit
