#include "modes/finalround/rain.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"

namespace FinalRound {

void Rain::onLateUpdate(float dt) {
    fallen_ = std::fmod(fallen_ + fallSpeed * dt, height);
    if (eng::SceneObject* sheets = object()->findChild("Sheets")) sheets->setLocalPosition({0, -fallen_, 0});
}

Rain* BuildRain(eng::Scene& s, const RainDef& def) {
    // Its own generator: the streaks' layout must not take draws from the game's.
    eng::Random layout(def.seed);
    eng::Mesh one;
    const eng::MeshPtr streak = eng::meshes::box({def.streakWidth, def.streakLength, def.streakWidth});
    for (int i = 0; i < def.streaks; ++i) {
        const eng::Vec3 p{layout.range(-def.halfWidth, def.halfWidth), layout.range(0.0f, def.height),
                          layout.range(-def.halfWidth, def.halfWidth)};
        one.append(*streak, glm::translate(eng::Mat4(1.0f), p));
    }
    // The same streaks again a sheet higher: when the sheets wrap, what shows stays put.
    eng::Mesh sheet = one;
    sheet.append(one, glm::translate(eng::Mat4(1.0f), eng::Vec3(0, def.height, 0)));

    eng::SceneObject* root = s.create("Rain");
    auto* rain = root->add<Rain>();
    rain->height = def.height;
    eng::SceneObject* sheets = s.create("Sheets", root);
    auto material = eng::makeMaterial(def.color, false);
    material->fog = false;
    auto* r = sheets->add<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(sheet)), material);
    r->castShadow = false;
    return rain;
}

} // namespace FinalRound
