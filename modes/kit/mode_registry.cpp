/*
 * Keeps one list of modes, made on first use and keyed by scene name; a registration goes to the
 * shell first, then into the list.
 */
#include "modes/kit/mode_registry.h"

#include <algorithm>

#include "shell/mode/mode_contract.h"

namespace Quorrel::kit {

namespace {
std::vector<ModeEntry>& entries() {
    static std::vector<ModeEntry> list;
    return list;
}
} // namespace

void RegisterMode(ModeEntry entry) {
    // Must run before entry is moved into the list below.
    RegisterModeScene(entry.scene, entry.build);
    std::vector<ModeEntry>& list = entries();
    auto same =
        std::find_if(list.begin(), list.end(), [&](const ModeEntry& e) { return e.scene == entry.scene; });
    if (same != list.end())
        *same = std::move(entry);
    else
        list.push_back(std::move(entry));
}

const std::vector<ModeEntry>& RegisteredModes() {
    return entries();
}

// The pointer aims into the list, and a later RegisterMode can move the entries, so don't keep it
// across one.
const ModeEntry* FindMode(const std::string& scene) {
    for (const ModeEntry& e : entries())
        if (e.scene == scene) return &e;
    return nullptr;
}

} // namespace Quorrel::kit
