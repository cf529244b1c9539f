#pragma once
// The game's icons, drawn in code: white shapes to tint with the image colour, except the
// coin and the badge, which carry their own gold. Each is drawn once per size and shared.
#include "engine/ui/sprite.h"

namespace Quorrel {

enum class GameIcon {
    Coin,
    Badge,
    Lock,
    Gear,
    Pause,
    Play,
    Ad,
    Home,
    Close,
    Star,
    Heart,
    Arrow,
    Check,
    Count
};

eng::Sprite IconSprite(GameIcon which, int size = 128);
// "coin", "badge", ...: for pictures and logs.
const char* IconName(GameIcon which);

} // namespace Quorrel
