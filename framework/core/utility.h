#pragma once
// Framework helpers: cached network reachability, device identifier, save folder, clocks,
// URL file names, delayed calls and a uniform pick from a list. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"

namespace Orvane {

class Utility {
  public:
    // Seconds from 0001-01-01 00:00 UTC to the Unix epoch (the framework clock's offset).
    static constexpr double kUnixEpochSeconds = 62135596800.0;

    static inline int sVersionNumber = -1;
    static inline std::string sDeviceUDID;
    static inline std::string sSavePath;
    static inline bool sLastInternetState = true;
    static inline double sLastInternetCheckTime = -999; // unscaled seconds

    // Where reachability comes from (the platform layer or the driver); unset: reachable.
    static void SetReachability(std::function<bool()> provider);
    // The device identifier source (called once, on the first GetUDID).
    static void SetDeviceIdSource(std::function<std::string()> source);
    // Where GetCurrentTimeSecond reads the time (tests); unset: the system clock.
    static void SetClockSource(std::function<double()> secondsSinceYearOne);
    // The app's persistent data folder (GetSavePath appends "/").
    static void SetDataFolder(std::string folder);
    // Forgets every cache and source (a new run in the same process: tests).
    static void Reset();

    static bool HasInternet();
    // Reachable over a local-area network (Wi-Fi), not mobile data.
    static bool IsOnLocalAreaNetwork();
    // Asks again only when 3 s of unscaled time passed since the last ask (the first call
    // always asks); in between returns the cached answer.
    static bool DelayHasInternet();
    static std::string GetUDID();
    static std::string GetSavePath();
    // Seconds from 0001-01-01 00:00 UTC to now. A clock for the framework's records, never
    // for game rules.
    static double GetCurrentTimeSecond();
    // The part after the last "/" once any "?..." is cut; nullopt for nullopt or without "/".
    static std::optional<std::string> GetUrlFilename(std::optional<std::string_view> url);
    // Waits time seconds of game time, then calls back. Start it on the caller's component.
    static eng::Routine CRDelayFunction(float time, std::function<void()> callback);
    // The first IPv4 address of this host's name, "" when there is none.
    static std::string GetLocalIPAddress();

    // A uniformly drawn element (eng::Random::global()); null, logged, for an empty list.
    template <typename T> static const T* RandomItem(const std::vector<T>& list) {
        if (list.empty()) {
            eng::log::error("Cannot select a random item from an empty list");
            return nullptr;
        }
        return &list[static_cast<size_t>(eng::Random::global().range(0, static_cast<int>(list.size())))];
    }
};

} // namespace Orvane
