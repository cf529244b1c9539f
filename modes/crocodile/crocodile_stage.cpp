/*
 * Builds the visible stage from a StageDef and, separately, the simplified shapes on which the
 * navigation mesh is based. Seats are laid out round the mouth and each is turned to face it,
 * while two empty objects carry the camera poses. The navigation boxes use their own fields, not
 * the look, so a change to the crocodile's look needs a matching change there.
 */
#include "modes/crocodile/crocodile_stage.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"

namespace CrocodileDentist {

namespace {

eng::SceneObject* viewpoint(eng::Scene& scene, const char* name, const Viewpoint& v) {
    eng::SceneObject* o = scene.create(name);
    o->setPosition(v.from);
    // The two points must differ: normalizing a zero vector gives no usable direction.
    o->setRotation(eng::lookRotation(glm::normalize(v.at - v.from)));
    return o;
}

} // namespace

Stage BuildStage(eng::Scene& scene, const StageDef& def) {
    Stage stage;
    BuildFloorAndMat(scene, def.matRadius);
    stage.crocodile = BuildCrocodile(scene, def.look);
    for (size_t i = 0; i < def.seatAngles.size(); ++i) {
        const float a = glm::radians(def.seatAngles[i]);
        // Angle 0 lies along +z. With the defaults, 66 degrees gives 0.85 + 1.8 * cos(66) in z and
        // 1.8 * sin(66) in x, about (1.64, 0, 1.58).
        const eng::Vec3 at = def.mouthCentre + eng::Vec3(std::sin(a), 0, std::cos(a)) * def.seatDistance;
        BuildCushion(scene, at);
        eng::SceneObject* seat = scene.create("Seat" + std::to_string(i));
        seat->setPosition(at);
        seat->setRotation(eng::lookRotation(glm::normalize(def.mouthCentre - at)));
        stage.seats.push_back(seat);
    }
    stage.cam1 = viewpoint(scene, "cam1", def.overview);
    stage.cam2 = viewpoint(scene, "cam2", def.closeUp);
    return stage;
}

eng::NavGeometry StageNavGeometry(const StageDef& def) {
    eng::NavGeometry g;
    const float r = def.matRadius + 1.5f;
    g.addPlane({0, 0, 0}, eng::Quat(1, 0, 0, 0), {r, r});
    g.addBox(def.bodyCentre, eng::Quat(1, 0, 0, 0), def.bodyHalf);
    g.addBox(def.headCentre, eng::Quat(1, 0, 0, 0), def.headHalf);
    return g;
}

eng::NavBuildSettings StageNavSettings(const StageDef& def) {
    eng::NavBuildSettings settings;
    settings.agentRadius = def.walkerRadius;
    settings.cellSize = 0.1f;
    settings.cellHeight = 0.02f; // the walked surface within 2 cm of the floor
    return settings;
}

} // namespace CrocodileDentist
