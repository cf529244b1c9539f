/*
 * Fills both static tables from one asset folder, replacing whatever they held before.
 */
#include "shell/game/global_info.h"

namespace Quorrel {

void GlobalInfo::LoadConfigs(const std::string& assetRoot) {
    GamePlayConfigs = ::GamePlayConfigs::Load(assetRoot);
    SkinConfigs = Data::SkinConfigs::Load(assetRoot);
}

} // namespace Quorrel
