#include "shell/game/orvane_game_manager.h"

#include "engine/core/resources.h"
#include "framework/ads/ads_manager.h"
#include "framework/core/save_game_manager.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_data.h"
#include "shell/game/global_info.h"

namespace Orvane {

// At start, once every object of the scene is awake: the records' OnAllDataLoaded starts
// services (the ads manager), and an object still asleep would run none of its routines.
void OrvaneGameManager::onStart() {
    SaveGameManager& saves = SaveGameManager::I();
    if (GameData* data = GameData::I()) saves.RegisterMandatoryData(GameData::kSaveKey, data);
    if (Ads::AdsManager* ads = Ads::AdsManager::Find())
        ads->RegisterSaveData(
            [&saves](const std::string& key, ISaveData& d) { saves.RegisterMandatoryData(key, &d); });
    saves.Load(true, true, true);
    if (!openUi) return;
    Quorrel::GlobalInfo::LoadConfigs(eng::Resources::global().assetRoot());
    UI::CanvasManager::Init(Quorrel::GlobalInfo::DefaultUIPart, Quorrel::GlobalInfo::HomeMenu);
}

} // namespace Orvane
