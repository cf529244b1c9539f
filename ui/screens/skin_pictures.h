#pragma once
// The shop's pictures, drawn in code from the figures' own textures: a skin's portrait
// in an outfit (the table's "UI/Skins/Skin_13/Outfit_2") and an outfit's shirt
// ("UI/Outfits/Outfit_2"). Each is painted once and shared.
#include <string>

#include "engine/ui/sprite.h"

namespace Quorrel::SkinPictures {

constexpr int kSize = 160; // image pixels

eng::Sprite Avatar(int32_t skinId, int32_t outfitId);
eng::Sprite Outfit(int32_t outfitId);
// By the table's path; a path without numbers gives skin 13 / outfit 0.
eng::Sprite AvatarByPath(const std::string& path);
eng::Sprite OutfitByPath(const std::string& path);

} // namespace Quorrel::SkinPictures
