#pragma once
// The contestant every mode spawns: the shared avatar (gameplay/character/character.h) with
// its name tag over the head (which a camera may follow), the player's ring on the ground
// under the tag, a blood spray and a blood pool (both off until it dies), and the death look
// that uses them. EnsureTemplates registers the avatar and effect templates a bare scene
// (a test, a benchmark) has not got yet.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/render/particles.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/character.h"

namespace eng {
class Random;
class Scene;
} // namespace eng

namespace Quorrel::kit {

struct ContestantDef {
    float nameTagHeight = 2.45f; // m above the feet
    float nameTagSize = 34;      // canvas units
    float poolSpread = 5;        // s the blood pool takes to reach full size
};

struct ContestantParts {
    Character* character = nullptr;     // null when the avatar template is missing (logged)
    eng::WorldLabel* nameTag = nullptr; // carries the "PlayerRing"
    eng::ParticleSystem* hitBlood = nullptr;
    eng::SceneObject* deadBlood = nullptr;
};

// The avatar and effect templates, registered once from the shell's skin table.
void EnsureTemplates();

// Builds a contestant's parts under parent (a template's root, usually).
ContestantParts BuildContestant(eng::Scene& scene, eng::SceneObject* parent, const ContestantDef& def = {});

// Shows the tag with the name; the player's own stands out ("Player", yellow, its ring on).
void ShowNameTag(eng::WorldLabel& tag, const std::string& name, bool isPlayer);

// The death look: the spray now at one of the body's parts (at its own height), the pool
// under another part from poolDelay seconds on (it spreads by itself). The handle is the
// pool's timer, for a revive to kill.
eng::TweenHandle Bleed(const Character& character, eng::ParticleSystem* hitBlood, eng::SceneObject* deadBlood,
                       float poolDelay = 2);

// count distinct bib numbers from [1, highest] in random order (fewer when the range runs out).
std::vector<int> DrawBibNumbers(int count, eng::Random& random, int highest = 456);

} // namespace Quorrel::kit
