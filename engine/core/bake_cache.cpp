/*
 * Keeps the results of repeatable work on disk, one file per name, and hands them back only to the
 * same build and caller version. store() writes a header and the payload through writeReplacing();
 * load() reads the same fields in the same order, so a change to one needs the same change in the
 * other. Both depend on folder_ and do nothing while it is empty. setFolder() takes no lock, so it
 * has to finish before other threads use the cache.
 */
#include "engine/core/bake_cache.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cctype>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/bytes.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr uint32_t kMagic = 0x4b414251; // "QBAK"
constexpr uint32_t kFormat = 1;

// A name becomes part of a path, so refusing '/' and '.' keeps the file inside the folder. The
// cast is needed because isalnum() is undefined for negative char values.
bool validName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// The GNU build id note of the main program, as hex; empty when it has none.
std::string linkerBuildId() {
    std::string id;
    // The main program is visited first and a non-zero return ends the walk, so the notes of
    // shared libraries are not looked at.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                const uint8_t* end = p + ph.p_memsz;
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
                    const uint8_t* name = p + sizeof(ElfW(Nhdr));
                    // Name and descriptor are each padded to four bytes: a size of 5 takes 8, a
                    // size of 4 stays 4.
                    const uint8_t* desc = name + ((n->n_namesz + 3) & ~3u);
                    if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        auto& s = *static_cast<std::string*>(out);
                        for (uint32_t k = 0; k < n->n_descsz && desc + k < end; ++k)
                            s += fmt::format("{:02x}", desc[k]);
                        return 1;
                    }
                    p = desc + ((n->n_descsz + 3) & ~3u);
                }
            }
            return 1; // the first object is the program itself
        },
        &id);
    return id;
}

std::string exeStamp() {
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return "unknown";
    return fmt::format("exe-{}-{}.{}", st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// Writes a file under a name of its own, then renames it into place.
bool writeReplacing(const std::string& path, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    static std::atomic<uint32_t> serial{0};
    // The process id keeps runs apart and the serial keeps threads apart. The name starts with the
    // final path, so both files share a folder and the rename does not cross file systems.
    const std::string tmp = fmt::format("{}.{}.{}.tmp", path, ::getpid(), serial++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::span<const uint8_t> part : {a, b}) {
        const uint8_t* p = part.data();
        size_t left = part.size();
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; zero
        // or an error ends the whole write.
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            ok = n > 0;
            if (ok) p += n, left -= size_t(n);
        }
    }
    // close() stands first so the descriptor is released after a failed write too, and its own
    // error counts as a failure.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

BakeCache& BakeCache::global() {
    // Never destroyed: a thread still making something may use it while the process ends.
    static BakeCache* cache = new BakeCache;
    return *cache;
}

void BakeCache::setFolder(std::string folder) {
    folder_ = std::move(folder);
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        log::warn("bake cache: cannot make the folder {} ({}); nothing is kept", folder_, ec.message());
        folder_.clear();
    }
}

const std::string& BakeCache::buildId() {
    static const std::string* id = [] {
        std::string s = linkerBuildId();
        return new std::string(s.empty() ? exeStamp() : s);
    }();
    return *id;
}

uint64_t BakeCache::checksum(std::span<const uint8_t> bytes) {
    // FNV-1a over 64-bit words, then the tail byte by byte.
    uint64_t h = 0xcbf29ce484222325ull;
    size_t i = 0;
    // 20 bytes are hashed as two words and four single bytes; memcpy() allows data that is not
    // aligned to eight.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
    }
    for (; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    // Multiplying carries changes only upward, so the high bits are folded back into the low ones.
    return h ^ (h >> 29);
}

std::string BakeCache::path(std::string_view name) const {
    assert(validName(name) && "bake cache names are letters, digits, '_' and '-'");
    return folder_ + "/" + std::string(name) + ".bake";
}

std::optional<std::vector<uint8_t>> BakeCache::load(std::string_view name, uint32_t version) const {
    if (folder_.empty() || !validName(name)) return std::nullopt;
    const std::optional<std::string> file = readFile(path(name));
    if (!file) return std::nullopt; // not made yet
    ByteReader r({reinterpret_cast<const uint8_t*>(file->data()), file->size()});
    const auto magic = r.get<uint32_t>(), format = r.get<uint32_t>();
    const std::string build = r.string();
    const auto storedVersion = r.get<uint32_t>();
    const auto sum = r.get<uint64_t>();
    const std::span<const uint8_t> payload = r.bytes();
    // After a failed read the reader returns zeros, so the fields mean nothing unless ok() holds;
    // atEnd() also refuses extra bytes after the payload.
    if (!r.ok() || !r.atEnd() || magic != kMagic || format != kFormat) {
        log::warn("bake cache: {} is damaged; it is made again", path(name));
        return std::nullopt;
    }
    if (build != buildId() || storedVersion != version) {
        log::info("bake cache: {} is from another build or version; it is made again", path(name));
        return std::nullopt;
    }
    if (checksum(payload) != sum) {
        log::warn("bake cache: {} fails its checksum; it is made again", path(name));
        return std::nullopt;
    }
    // payload points into file, which ends with this call, so the bytes are copied out.
    return std::vector<uint8_t>(payload.begin(), payload.end());
}

bool BakeCache::store(std::string_view name, uint32_t version, std::span<const uint8_t> payload) const {
    if (folder_.empty() || !validName(name)) return false;
    ByteWriter header;
    header.put(kMagic);
    header.put(kFormat);
    // The view picks the length-prefixed overload; a std::string would match the template, which
    // rejects it at compile time.
    header.put(std::string_view(buildId()));
    header.put(version);
    header.put(checksum(payload));
    header.put(uint64_t(payload.size())); // the length prefix of the payload's bytes
    if (!writeReplacing(path(name), header.bytes(), payload)) {
        log::warn("bake cache: cannot write {}", path(name));
        return false;
    }
    return true;
}

} // namespace eng
