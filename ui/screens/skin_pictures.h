#pragma once
// The shop's pictures: a skin's portrait in an outfit (the table's
// "UI/Skins/Skin_13/Outfit_2") and its whole figure, both drawn from the figure's own
// parts, and an outfit's shirt ("UI/Outfits/Outfit_2") in its pattern. Each is painted
// once and shared.
#include <string>

#include "engine/ui/sprite.h"

namespace Quorrel::SkinPictures {

constexpr int kSize = 160; // image pixels
constexpr int kFigureWidth = 200, kFigureHeight = 250;

// Head and shoulders.
eng::Sprite Avatar(int32_t skinId, int32_t outfitId);
// Head to toe, standing.
eng::Sprite Figure(int32_t skinId, int32_t outfitId);
eng::Sprite Outfit(int32_t outfitId);
// By the table's path; a path without numbers gives skin 13 / outfit 0.
eng::Sprite AvatarByPath(const std::string& path);
eng::Sprite OutfitByPath(const std::string& path);

} // namespace Quorrel::SkinPictures
