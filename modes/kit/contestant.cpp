/*
 * Assembles a contestant's figure, name tag and blood effects under a parent, and later shows the
 * tag or makes the body bleed. EnsureTemplates registers the templates that BuildContestant draws
 * on, so it belongs before it. The blood objects are made inactive and wait for Bleed. A part
 * whose template is missing stays null in the result, and Bleed accepts null for either effect.
 * DrawBibNumbers stands apart and depends only on the generator it is given.
 */
#include "modes/kit/contestant.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "gameplay/character/avatar_template.h"
#include "gameplay/effects/blood.h"
#include "gameplay/effects/effect_templates.h"
#include "shell/mode/mode_services.h"

namespace Quorrel::kit {

namespace {
const eng::Color kPlayerTag = eng::Color::rgb(0xffd84a);
const eng::Color kPlayerRing = eng::Color::rgb(0xffd84a, 0.6f);
constexpr float kRingRadius = 0.62f; // m
} // namespace

// Can be called repeatedly: each set is registered only when absent. The bullet's template stands
// for the whole set of effects.
void EnsureTemplates() {
    eng::Resources& res = eng::Resources::global();
    if (!res.hasTemplate(Character::kTemplate)) registerCharacterTemplates(Shell().Skins());
    if (!res.hasTemplate(effects::Bullet)) registerEffectTemplates();
}

ContestantParts BuildContestant(eng::Scene& s, eng::SceneObject* parent, const ContestantDef& def) {
    ContestantParts parts;
    parts.character = Character::Spawn(s, {0, 0, 0}, eng::Quat(1, 0, 0, 0), parent);
    if (!parts.character) eng::log::warn("'{}': no contestant template; it has no figure", parent->name());

    eng::SceneObject* tag = s.create("NameTag", parent);
    tag->setLocalPosition({0, def.nameTagHeight, 0});
    parts.nameTag = tag->add<eng::WorldLabel>();
    parts.nameTag->offset = {0, 0, 0};
    parts.nameTag->fontSize = def.nameTagSize;
    // The player's ring on the ground, carried by the tag (hidden for bots).
    eng::SceneObject* ring = s.create("PlayerRing", tag);
    // Takes the tag's height off again: with a tag at 2 m the ring sits at 2 + 0.02 - 2 = 0.02 m
    // above the parent's origin. As a child of the tag it also disappears with it.
    ring->setLocalPosition({0, 0.02f - def.nameTagHeight, 0});
    ring->add<eng::MeshRenderer>(eng::meshes::cylinder(kRingRadius, 0.01f, 24),
                                 eng::makeMaterial(kPlayerRing))
        ->castShadow = false;

    eng::Resources& res = eng::Resources::global();
    if (const eng::SceneObject* spray = res.loadTemplate(effects::BloodSpray)) {
        eng::SceneObject* o = s.instantiate(*spray, parent);
        o->setLocalPosition({0, 1.1f, 0});
        o->setActive(false);
        parts.hitBlood = o->get<eng::ParticleSystem>();
    }
    if (const eng::SceneObject* pool = res.loadTemplate(effects::BloodPool)) {
        eng::SceneObject* o = s.instantiate(*pool, parent);
        o->setLocalPosition({0, 0.015f, 0});
        o->setActive(false);
        if (auto* b = o->get<BloodPool>()) b->spreadTime = def.poolSpread;
        parts.deadBlood = o;
    }
    return parts;
}

// The player's tag always reads "Player", whatever name is passed.
void ShowNameTag(eng::WorldLabel& tag, const std::string& name, bool isPlayer) {
    tag.object()->setActive(true);
    tag.text = isPlayer ? "Player" : name;
    tag.color = isPlayer ? kPlayerTag : eng::Color{1, 1, 1, 1};
    if (eng::SceneObject* ring = tag.object()->findChild("PlayerRing")) ring->setActive(isPlayer);
}

// Starts the spray at once and the pool after poolDelay seconds. The handle returned lets the
// caller cancel the pool; it is empty when there is none.
eng::TweenHandle Bleed(const Character& c, eng::ParticleSystem* hitBlood, eng::SceneObject* deadBlood,
                       float poolDelay) {
    if (hitBlood) {
        eng::SceneObject* s = hitBlood->object();
        const eng::Vec3 part = c.GetRandomBodyPart()->position();
        // Only x and z follow the body part; the spray keeps the height it was built at.
        s->setPosition({part.x, s->position().y, part.z});
        s->setActive(true);
        hitBlood->play();
    }
    if (!deadBlood) return {};
    // Resets a pool left over from an earlier death, so it does not show at its old size while the
    // delay runs.
    deadBlood->setLocalScale(eng::Vec3(0));
    deadBlood->setActive(false);
    eng::Ref<eng::SceneObject> pool = deadBlood;
    eng::Ref<const Character> who = &c;
    return c.engine().tweens().delayedCall(poolDelay, [pool, who] {
        if (!pool || !who) return;
        // The body part is picked when the delay ends, so the pool appears under where the body
        // lies by then.
        const eng::Vec3 part = who->GetRandomBodyPart()->position();
        pool->setPosition({part.x, pool->position().y, part.z});
        pool->setActive(true); // BloodPool spreads it over its spreadTime
    });
}

std::vector<int> DrawBibNumbers(int count, eng::Random& random, int highest) {
    std::vector<int> bibs;
    // Bibs are distinct, so no more than highest can be drawn: asking for 5 with highest 3 gives
    // 3. Without this limit the loop below would never end. A negative count gives an empty list.
    const int n = std::clamp(count, 0, std::max(highest, 0));
    bibs.reserve(static_cast<size_t>(n));
    while (static_cast<int>(bibs.size()) < n) {
        const int bib = random.range(1, highest + 1);
        // A number already taken is drawn again, and the list keeps the order of drawing.
        if (std::find(bibs.begin(), bibs.end(), bib) == bibs.end()) bibs.push_back(bib);
    }
    return bibs;
}

} // namespace Quorrel::kit
