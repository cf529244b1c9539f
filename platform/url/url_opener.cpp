/*
 * Checks a link against a short list of schemes and characters, then either only logs it or hands
 * it to the system opener. Open runs IsAllowed first, lets the mode choose between logging and
 * spawning, and appends accepted links to a process-wide list. The mode, the replacement spawner
 * and that list share one State with no lock, so calls belong on one thread.
 */
#include "platform/url/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace platform {

namespace {

struct State {
    UrlOpenMode mode = UrlOpenMode::LogOnly;
    UrlOpener::Spawner spawner;
    std::vector<std::string> opened;
};
State& state() {
    static State s;
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Letters, digits and the URL punctuation a link needs. Quotes, spaces, backslashes,
// dollar signs, backticks, brackets of every kind and control bytes must come
// percent-escaped: the opener is often a script, and nothing in a link should ever
// read as anything but text to it.
bool plainUrlChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '@':
    case '!':
    case '&':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%':
        return true;
    default:
        return false;
    }
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool posixSpawn(const std::vector<std::string>& args, std::string& error) {
    std::vector<char*> argv;
    // The pointers borrow the text of args, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The p variant searches PATH for the program. It returns the error number instead of setting
    // errno, so rc goes into the message.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = fmt::format("cannot start {}: error {}", args[0], rc);
        return false;
    }
    // The opener hands the link on and exits; reap it so no zombie stays behind.
    std::thread([pid] {
        // The wait blocks until the child exits, hence the separate thread. The exit status is
        // dropped: success means the opener started, not that the link was shown.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool UrlOpener::IsAllowed(std::string_view url, std::string* why) {
    if (url.empty()) return refuse(why, "the link is empty");
    if (url.size() > 8192) return refuse(why, "the link is too long");
    size_t rest = 0;
    if (startsWithNoCase(url, "mailto:"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return refuse(why, "only mailto:, http: and https: links are opened");
    if (rest >= url.size()) return refuse(why, "the link has nothing after its scheme");
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (!plainUrlChar(c))
            return refuse(why, fmt::format("character {:#04x} at {} must be percent-escaped",
                                           static_cast<unsigned char>(c), i));
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return refuse(why, fmt::format("broken percent escape at {}", i));
    }
    return true;
}

UrlOpenResult UrlOpener::Open(const std::string& url) {
    std::string why;
    if (!IsAllowed(url, &why)) {
        eng::log::warn("Link not opened: {}", why);
        return {false, why};
    }
    State& s = state();
    // This branch reports success and records the link like a real start, so callers behave the
    // same without a window.
    if (s.mode == UrlOpenMode::LogOnly) {
        eng::log::info("Open link (not started without a window): {}", url);
        s.opened.push_back(url);
        return {true, {}};
    }
    std::string error;
    const std::vector<std::string> argv{kSystemOpener, url};
    const bool started = s.spawner ? s.spawner(argv, error) : posixSpawn(argv, error);
    if (!started) {
        eng::log::warn("Link not opened: {}", error);
        return {false, error};
    }
    // Recorded only after the start succeeded; a failed link does not appear in Opened.
    s.opened.push_back(url);
    return {true, {}};
}

void UrlOpener::SetMode(UrlOpenMode mode) {
    state().mode = mode;
}
UrlOpenMode UrlOpener::Mode() {
    return state().mode;
}
void UrlOpener::SetSpawner(Spawner spawner) {
    state().spawner = std::move(spawner);
}
// This is the live list, not a copy: a later Open or ClearOpened changes it and can invalidate
// iterators into it.
const std::vector<std::string>& UrlOpener::Opened() {
    return state().opened;
}
void UrlOpener::ClearOpened() {
    state().opened.clear();
}

} // namespace platform
