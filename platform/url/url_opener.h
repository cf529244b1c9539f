#pragma once
// Opens a link with the system (a mail draft, a store page, a web page). Only mailto:,
// http: and https: links made of plain URL characters are accepted; anything else is
// refused and logged. A link is handed to the system opener (xdg-open) as one argument
// of a spawned process, never through a shell. Runs without a window (headless,
// offscreen, tests) only log the link.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class UrlOpenMode {
    LogOnly, // write the link to the log and report it opened
    System,  // start the system opener
};

struct UrlOpenResult {
    bool ok = false;
    std::string error; // why it was not opened
};

class UrlOpener {
  public:
    static constexpr const char* kSystemOpener = "xdg-open";

    // Starts argv[0] with the arguments argv[1..]; false with a message when it cannot.
    using Spawner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

    // Whether the link may be opened; why not in `why`.
    static bool IsAllowed(std::string_view url, std::string* why = nullptr);
    static UrlOpenResult Open(const std::string& url);

    static void SetMode(UrlOpenMode mode);
    static UrlOpenMode Mode();
    // Replaces how the opener is started (tests); null goes back to posix_spawn.
    static void SetSpawner(Spawner spawner);
    // The links Open accepted this run, in order (what a player would have seen open).
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

} // namespace platform
