#pragma once
// What the arena modes (gameplay/arena) share above the arena itself: the following camera
// with its shake, each attempt's bib numbers and names dressed onto the fighters, and the
// guards' execution of the player when the clock runs out.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "gameplay/arena/arena_controller.h"
#include "gameplay/arena/camera_controller.h"
#include "modes/kit/armed_guards.h"

namespace eng {
class Scene;
}

namespace Quorrel::kit {

struct ArenaCameraDef {
    float pitch = 52;                      // degrees down from level
    float fieldOfView = 60;                // degrees, vertical
    float farClip = 120;                   // m
    float distance = 10;                   // m from the player's body
    eng::Vec2 screenPosition{0.5f, 0.34f}; // where the player sits on screen (0..1 from the bottom left)
    float positionDamping = 0.25f;
    float lookAtDamping = 0.15f;
    eng::Color skyTop, skyHorizon;
    uint32_t noiseSeed = 5;
    std::optional<Arena::CameraDistanceRange> distanceRange; // none: the camera does not zoom
    bool shakeOnSpaceKey = false;
};
// The main camera and the "ArenaCamera" that follows the player from behind and above, its
// noise still at rest (the idle gains a shake returns to).
Arena::CameraController* BuildArenaCamera(eng::Scene& scene, const ArenaCameraDef& def);

// One attempt's bib numbers (the player's first) and opponents' names.
class ArenaLooks {
  public:
    void Draw(int opponents);
    // The player is dressed in its own choice; an opponent in a bot's skin and its name.
    Arena::FighterLook LookOf(Arena::PlayerType type, int index) const;

  private:
    std::vector<std::string> names_;
    std::vector<int> bibs_;
};

// The clock ran out: a guard shoots the player, who dies when the bullet lands (with no gun,
// where it stands, logged under the mode's name); a player already dead just loses.
void ArenaTimeUp(Arena::ArenaController& arena, ArmedGuards* guards, const char* modeName);

} // namespace Quorrel::kit
