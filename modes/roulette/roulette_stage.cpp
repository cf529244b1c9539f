/*
 * Lays out the room and the table revolver, then makes bare marker objects for the seats, camera
 * and guards. The markers carry only a position and a rotation, for the scene builder to read.
 */
#include "modes/roulette/roulette_stage.h"

#include <string>

#include "engine/core/scene.h"

namespace RussianRoulette {

RouletteStage BuildRouletteStage(eng::Scene& scene, const RouletteStageDef& def) {
    RouletteStage stage;
    BuildRoom(scene, def.room);
    // The resting pose belongs to this parent, so the revolver's own parts move relative to it.
    eng::SceneObject* rest = scene.create("RevolverRest");
    rest->setPosition(def.revolverAt);
    rest->setRotation(eng::eulerDegrees(def.revolverEuler));
    stage.revolver = BuildRevolver(scene, rest, def.revolverScale);

    const float half = def.room.seatGap * 0.5f;
    stage.playerSeat = scene.create("PlayerSeat");
    stage.playerSeat->setPosition({0, 0, -half});
    stage.opponentSeat = scene.create("OpponentSeat");
    stage.opponentSeat->setPosition({0, 0, half});
    stage.opponentSeat->setRotation(eng::eulerDegrees({0, 180, 0}));

    stage.camera = scene.create("CameraView");
    stage.camera->setPosition(def.cameraFrom);
    stage.camera->setRotation(eng::lookRotation(glm::normalize(def.cameraAt - def.cameraFrom)));
    for (size_t i = 0; i < def.guards.size(); ++i) {
        eng::SceneObject* spot = scene.create("GuardSpot" + std::to_string(i));
        spot->setPosition(def.guards[i]);
        // The height is dropped so the facing stays level: a guard at (0.2, 0, 2.5) looks along
        // (-0.2, 0, -2.5). A spot at the origin would leave no direction to normalize.
        const eng::Vec3 toTable = -eng::Vec3(def.guards[i].x, 0, def.guards[i].z);
        spot->setRotation(eng::lookRotation(glm::normalize(toTable)));
        stage.guardSpots[i] = spot;
    }
    return stage;
}

} // namespace RussianRoulette
