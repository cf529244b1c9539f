/*
 * Parses JSON text with the nesting depth checked first, and reads and replaces whole files.
 * Failures come back as an empty optional or false rather than as exceptions from the parser.
 * Parser messages pass through validUtf8, so callers get text that is valid to show or store.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

// Counts brackets outside strings without checking the syntax: {"a":[1,"]"]} gives 2. It stops at
// the first level past limit, so the result is then limit + 1 and not the full depth. Stray
// closing brackets are ignored and left for the parser to report.
int jsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// problem is reset on entry, so nothing from an earlier call remains. tooDeep sets the depth
// refusal apart from a syntax error, and byte is filled only for the latter.
std::optional<Json> parseJson(std::string_view text, JsonProblem& problem, int maxDepth) {
    problem = {};
    if (jsonDepth(text, maxDepth) > maxDepth) {
        problem.message = "nested deeper than " + std::to_string(maxDepth) + " levels";
        problem.tooDeep = true;
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's message quotes the bytes it stopped at, which may end inside a
        // UTF-8 sequence.
        problem.message = validUtf8(e.what());
        problem.byte = e.byte;
    } catch (const Json::exception& e) {
        problem.message = validUtf8(e.what());
    }
    return std::nullopt;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    JsonProblem problem;
    std::optional<Json> j = parseJson(text, problem);
    // error may be null, and is left untouched on success.
    if (!j && error) *error = problem.message;
    return j;
}

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // lone continuation byte.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len != 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok && len > 1) {
            // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. E2 82 AC becomes 0x20AC.
            uint32_t cp = c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past
            // the Unicode range.
            ok = cp >= minimum[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // Appends U+FFFD and skips just one byte, so a valid character right after a broken
            // sequence survives. The output can be longer than the input.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::optional<std::string> readFile(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    // Checked before opening, because opening a named pipe could block.
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "a read error";
        return std::nullopt;
    }
    // An empty file yields an empty string, not nullopt.
    return ss.str();
}

bool writeFileAtomic(const std::string& path, std::string_view contents) {
    // The temporary file sits beside the target, as rename cannot cross file systems. Readers see
    // either the old contents or the new, not a mixture.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        // write may take only part of the data, so the loop continues from where it stopped.
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::fsync(fd) == 0;
    // close stands on the left of && so that it runs even when fsync failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is only durable once the folder's entry is on disk.
    const size_t slash = path.rfind('/');
    // "a.json" gives ".", "/a.json" gives "/", and "/x/a.json" gives "/x".
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Failing to sync the folder is not reported, since the new contents are already in place.
    return true;
}

} // namespace eng
