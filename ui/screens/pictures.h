#pragma once
// Pictures drawn in code for the screens: each mode's picture under the path its table row
// names ("UI/Modes/TugOfWar"), and the screens' own art (contestant figures for the loading
// cover, the piggy bank, sun rays, a clock, a shirt, a pointing hand, the settings' icons).
// Each is painted once per size and shared.
#include <string>

#include "engine/ui/sprite.h"

namespace Quorrel::Pictures {

constexpr int kSize = 256; // image pixels of a mode picture

// The picture a table path names; an unknown path gets a plain star (logged once).
eng::Sprite Mode(const std::string& path);
// Whether a path names one of the drawn pictures.
bool HasMode(const std::string& path);

// A contestant in a tracksuit of that colour; pose 0 arms up, 1 arms down.
eng::Sprite Figure(eng::Color suit, int pose, bool guard = false);
eng::Sprite PiggyBank();
eng::Sprite SunRays();
eng::Sprite Clock();
eng::Sprite Shirt();
eng::Sprite PointingHand();
// The settings' switches: a pair of beamed notes (music), a speaker (sound), a phone
// buzzing (vibration). White on clear, for a coloured badge.
eng::Sprite MusicNote();
eng::Sprite Speaker();
eng::Sprite PhoneBuzz();
// A vertical gradient for backdrops (stretched, so it stays smooth).
eng::Sprite Gradient(eng::Color top, eng::Color bottom);

} // namespace Quorrel::Pictures
