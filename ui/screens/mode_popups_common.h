#pragma once
// The layout and badge bar the two mode popups share.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ui/screens/my_progress.h"

namespace Quorrel::ModePopup {

std::unique_ptr<eng::SceneObject> Build(const std::string& identifier);
// Fills the bar with badges / required and writes "badges/required".
void ShowBadges(MyProgress* bar, eng::Text* progress, int32_t badges, int32_t required);
int32_t Badges();

} // namespace Quorrel::ModePopup
