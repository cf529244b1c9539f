/*
 * Keeps one process-wide pointer to the installed services and falls back to a default object
 * built on first use.
 */
#include "shell/mode/mode_services.h"

#include <algorithm>

namespace Quorrel {

namespace {
ModeServices* installed = nullptr;
} // namespace

std::vector<std::string> ModeServices::GetUsersName(int32_t count) {
    // Clamped before the cast: -1 turned straight into size_t would ask for an enormous vector.
    return std::vector<std::string>(static_cast<size_t>(std::max(count, 0)), "Bot");
}

const Data::SkinConfigs& ModeServices::Skins() const {
    static const Data::SkinConfigs builtIn = Data::SkinConfigs::BuiltIn();
    return builtIn;
}

ModeServices& ModeServices::Get() {
    static ModeServices defaults;
    return installed ? *installed : defaults;
}

void ModeServices::Set(ModeServices* services) {
    installed = services;
}

} // namespace Quorrel
