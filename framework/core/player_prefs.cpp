/*
 * Hands out the store given to SetStore, or else an in-memory one made on first need; the
 * installed pointer is not owned and must outlive its use.
 */
#include "framework/core/player_prefs.h"

#include <memory>

namespace Orvane {
namespace {

eng::Prefs*& installed() {
    static eng::Prefs* p = nullptr;
    return p;
}

} // namespace

void PlayerPrefs::SetStore(eng::Prefs* prefs) {
    installed() = prefs;
}

eng::Prefs& PlayerPrefs::Store() {
    if (eng::Prefs* p = installed()) return *p;
    static std::unique_ptr<eng::Prefs> memory = std::make_unique<eng::Prefs>(":memory:");
    return *memory;
}

} // namespace Orvane
