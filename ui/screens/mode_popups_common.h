#pragma once
// The layout and badge bar the two mode popups share.
#include <memory>
#include <string>

#include "data/tables/game_play_config.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ui/screens/my_progress.h"

namespace Quorrel::ModePopup {

// The popup with its ribbon title; a locked one marks the picture with a lock.
std::unique_ptr<eng::SceneObject> Build(const std::string& identifier, const std::string& title,
                                        eng::Color ribbon, bool locked);
// The row's picture on a plate of its colour.
void ShowPicture(eng::SceneObject* gameImage, const GamePlayConfig& row);
// Fills the bar with badges / required and writes "badges/required".
void ShowBadges(MyProgress* bar, eng::Text* progress, int32_t badges, int32_t required);
int32_t Badges();

} // namespace Quorrel::ModePopup
