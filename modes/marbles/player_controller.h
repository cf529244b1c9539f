#pragma once
// One of the two contestants at the start line: the player in its own skin, the opponent in
// a drawn one with a name tag; it cheers when it wins and dies where it stands when a guard
// shoots it.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/render/particles.h"
#include "engine/ui/world_label.h"
#include "gameplay/character/character.h"

namespace ShootingMarble {

enum class PlayerType { Player = 0, BOT = 1 };

class PlayerController : public eng::ComponentOf<PlayerController> {
  public:
    // --- authored
    PlayerType playerType = PlayerType::BOT;
    eng::Ref<Quorrel::Character> character;
    eng::Ref<eng::WorldLabel> nameTag;
    eng::Ref<eng::ParticleSystem> hitBlood;
    eng::Ref<eng::SceneObject> deadBlood;
    std::vector<std::string> animWins{"Win_1", "Win_2", "Win_3", "Win_4"};

    // A new attempt: dressed, standing, alive.
    void Init();
    void Celebrate();
    // Shot: the death look, the body thrown along direction.
    void Kill(const eng::Vec3& direction);

    bool alive() const { return alive_; }
    // Where a guard aims (m).
    eng::Vec3 chest() const;

  private:
    bool alive_ = true;
    eng::TweenHandle pool_{};
};

} // namespace ShootingMarble
