/*
 * Answers the framework's questions about network, device identifier, save folder and time from
 * sources that the app installs through the Set functions. The sources live in function-local
 * statics, while identifier, save path and last network answer are cached in the class's static
 * fields. Install sources before the first read, because a cached identifier or path ignores a
 * later source until Reset.
 */
#include "framework/core/utility.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "platform/device/network_kind.h"

namespace Orvane {
namespace {

std::function<bool()>& reachability() {
    static std::function<bool()> f;
    return f;
}
std::function<std::string()>& deviceIdSource() {
    static std::function<std::string()> f;
    return f;
}
std::function<double()>& clockSource() {
    static std::function<double()> f;
    return f;
}
std::string& dataFolder() {
    static std::string s;
    return s;
}

double unscaledNow() {
    return eng::Engine::hasCurrent() ? eng::Engine::current().time().unscaledTime : 0.0;
}

} // namespace

void Utility::SetReachability(std::function<bool()> provider) {
    reachability() = std::move(provider);
}
void Utility::SetDeviceIdSource(std::function<std::string()> source) {
    deviceIdSource() = std::move(source);
}
void Utility::SetClockSource(std::function<double()> source) {
    clockSource() = std::move(source);
}
void Utility::SetDataFolder(std::string folder) {
    dataFolder() = std::move(folder);
}

void Utility::Reset() {
    // Sources and caches are cleared together; a cache left behind would carry the previous run's
    // answers into the next.
    reachability() = nullptr;
    deviceIdSource() = nullptr;
    clockSource() = nullptr;
    dataFolder().clear();
    sDeviceUDID.clear();
    sSavePath.clear();
    sLastInternetState = true;
    sLastInternetCheckTime = -999;
}

bool Utility::HasInternet() {
    return reachability() ? reachability()() : true;
}

bool Utility::IsOnLocalAreaNetwork() {
    return HasInternet() && platform::DeviceNetwork::Kind() == platform::NetworkKind::Wifi;
}

bool Utility::DelayHasInternet() {
    const double now = unscaledNow();
    // The absolute difference also covers time that jumps back, as when a new engine starts again
    // near 0. The initial -999 makes the first call ask: at time 0 the distance is 999.
    if (std::abs(now - sLastInternetCheckTime) >= 3.0) {
        sLastInternetState = HasInternet();
        sLastInternetCheckTime = now;
    }
    return sLastInternetState;
}

std::string Utility::GetUDID() {
    // An empty answer is not kept, so the source is asked again on the next call.
    if (sDeviceUDID.empty() && deviceIdSource()) sDeviceUDID = deviceIdSource()();
    return sDeviceUDID;
}

std::string Utility::GetSavePath() {
    if (sSavePath.empty()) sSavePath = dataFolder() + "/";
    return sSavePath;
}

double Utility::GetCurrentTimeSecond() {
    if (clockSource()) return clockSource()();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochSeconds + std::chrono::duration<double>(now).count();
}

std::optional<std::string> Utility::GetUrlFilename(std::optional<std::string_view> url) {
    if (!url) return std::nullopt;
    std::string_view u = *url;
    // The query is cut before the slash is searched, so slashes inside it do not count:
    // "a/b.png?x=c/d" gives "b.png". A text ending in "/" gives an empty string, not nullopt.
    if (const size_t q = u.find('?'); q != std::string_view::npos) u = u.substr(0, q);
    const size_t slash = u.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(u.substr(slash + 1));
}

// The callback is taken by value, so the routine holds its own copy through the wait.
eng::Routine Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await eng::wait::seconds(time);
    if (callback) callback();
}

std::string Utility::GetLocalIPAddress() {
    char host[256] = {};
    // One byte is held back so that the zero-filled buffer stays terminated even if the name is
    // cut.
    if (gethostname(host, sizeof(host) - 1) != 0) return "";
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return "";
    std::string out;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) out = text;
    // The address is already copied into out as text, so the list can be freed.
    freeaddrinfo(found);
    return out;
}

} // namespace Orvane
