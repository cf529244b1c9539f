#include "shell/game/orvane_game_manager.h"

#include "engine/core/resources.h"
#include "framework/ads/ads_manager.h"
#include "shell/game/game_data.h"
#include "shell/game/global_info.h"
#include "ui/stack/canvas_manager.h"

namespace Orvane {

void OrvaneGameManager::onCreate() {
    if (registerSaveData) {
        if (GameData* data = GameData::I()) registerSaveData(GameData::kSaveKey, *data);
    }
    Quorrel::GlobalInfo::LoadConfigs(eng::Resources::global().assetRoot());
    UI::CanvasManager::Init(Quorrel::GlobalInfo::DefaultUIPart, Quorrel::GlobalInfo::HomeMenu);
}

} // namespace Orvane
