/*
 * Keeps a list of live SDK objects, grown by the base constructor and trimmed by the destructor,
 * so that current() can return the newest survivor, and translates error codes to and from names
 * through one table.
 */
#include "platform/ads/mediation_sdk.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::ads {
namespace {

std::vector<MediationSdk*>& live() {
    static std::vector<MediationSdk*> sdks;
    return sdks;
}

// Indexed by ErrorCode's numeric value, so the order must follow the enum's.
constexpr std::array<const char*, 7> kCodeNames = {
    "Unspecified", "NoFill", "NetworkError", "NetworkTimeout", "AdLoadFailed", "AdNotReady", "DisplayFailed"};

} // namespace

const char* ErrorCodeName(ErrorCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kCodeNames.size() ? kCodeNames[i] : "Unspecified";
}

ErrorCode ParseErrorCode(std::string_view name, bool* known) {
    for (size_t i = 0; i < kCodeNames.size(); ++i)
        if (name == kCodeNames[i]) {
            if (known) *known = true;
            return static_cast<ErrorCode>(i);
        }
    if (known) *known = false;
    return ErrorCode::NoFill;
}

MediationSdk::MediationSdk() {
    live().push_back(this);
}

MediationSdk::~MediationSdk() {
    std::erase(live(), this);
}

MediationSdk* MediationSdk::current() {
    return live().empty() ? nullptr : live().back();
}

} // namespace platform::ads
