/*
 * Gathers the records of registered participants into one JSON map per group and keeps each map in
 * a scrambled file. Save goes through saveGroup, which serializes a group if something in it
 * changed, to SaveToFile, which scrambles and swaps files. Load goes through loadGroup and
 * LoadFromFile to parseMap, then hands each participant its text. Participants must be registered
 * before either call, since only registered ones are written or filled. Scrambling depends on the
 * device identifier, so its source must be set before the first save or load.
 */
#include "framework/core/save_game_manager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "framework/core/utility.h"

namespace Orvane {

namespace fs = std::filesystem;

namespace {

std::string mainPath(const std::string& name) {
    return Utility::GetSavePath() + name;
}
std::string backupPath(const std::string& name) {
    return Utility::GetSavePath() + "_" + name;
}

// Returns true only when every byte is written, synced and the file closed without error;
// SaveToFile relies on this before it touches the main file.
bool writeSynced(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // close stands first so that it runs even when the sync failed; the other way round, && would
    // skip it and leak the descriptor.
    return ::close(fd) == 0 && synced;
}

// A rename is an entry in the folder, so the folder is synced too for the new names to survive a
// power loss. This is best effort: a folder that cannot be opened is passed over.
void syncFolder(const std::string& file) {
    const std::string dir = fs::path(file).parent_path().string();
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The stored map: {"_keys": [...], "_values": [...]} with each value a JSON text.
std::optional<std::map<std::string, std::string>> parseMap(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto j = eng::parseJson(text);
    if (!j || !j->is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    if (j->empty()) return out; // "{}": nothing saved yet
    auto keys = j->find("_keys");
    auto values = j->find("_values");
    // Keys and values are paired by index, so arrays of different length make the whole map
    // invalid instead of shifting values to wrong keys.
    if (keys == j->end() || values == j->end() || !keys->is_array() || !values->is_array() ||
        keys->size() != values->size())
        return std::nullopt;
    for (size_t i = 0; i < keys->size(); ++i) {
        if (!(*keys)[i].is_string() || !(*values)[i].is_string()) return std::nullopt;
        // If a key appears twice, the later value wins.
        out[(*keys)[i].get<std::string>()] = (*values)[i].get<std::string>();
    }
    return out;
}

} // namespace

SaveGameManager& SaveGameManager::I() {
    static SaveGameManager manager;
    return manager;
}

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) {
    // A second registration under the same name replaces the first. The pointer is not owned, so a
    // participant has to call Unregister before it is destroyed.
    mMandatory[name] = data;
}
void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) {
    mOptional[name] = data;
}

// Matches by pointer, so a participant goes away under every name and from both groups.
void SaveGameManager::Unregister(ISaveData* data) {
    for (Group* g : {&mMandatory, &mOptional})
        std::erase_if(*g, [data](const auto& entry) { return entry.second == data; });
}

// XOR undoes itself, so the same call scrambles and restores. The key repeats over the data: with
// a 3-character key, byte 4 uses key[1]. An empty identifier leaves the data as it is.
void SaveGameManager::SimpleEncrypt(std::vector<uint8_t>& data) {
    const std::string key = Utility::GetUDID();
    if (key.empty()) return;
    for (size_t i = 0; i < data.size(); ++i)
        data[i] ^= static_cast<uint8_t>(key[i % key.size()]);
}

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string SaveGameManager::StringToEncryptBase64(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    SimpleEncrypt(bytes);
    std::string out;
    // Each 3 bytes become 4 characters, a short last group being padded with "=". For the
    // scrambled bytes 0x4D 0x61, n is 0x4D6100, the 6-bit indexes are 19, 22 and 4, and the result
    // is "TWE=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(bytes[i]) << 16) |
                           (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kB64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kB64[n & 63] : '=';
    }
    return out;
}

std::string SaveGameManager::EncryptBase64ToString(const std::string& base64) {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : base64) {
        if (c == '=') break;
        const char* p = std::strchr(kB64, c);
        // strchr also finds the terminating zero of kB64, so a zero character needs its own test.
        if (!p || c == '\0') {
            eng::log::error("SaveGameManager: text is not Base64");
            return "";
        }
        // Each character adds 6 bits, and a byte is taken out once 8 are there. "TWE=" gives 0x4D
        // after 12 bits with 4 left, then 0x61 with 2 left, which are padding and dropped. Older
        // bits run out of the top of acc harmlessly, since only the low ones are read.
        acc = (acc << 6) | static_cast<uint32_t>(p - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
        }
    }
    SimpleEncrypt(bytes);
    return std::string(bytes.begin(), bytes.end());
}

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    if (mandatory) saveGroup(mMandatory, MANDATORY_SAVE_NAME, hasBackup);
    if (optional) saveGroup(mOptional, OPTIONAL_SAVE_NAME, hasBackup);
}

void SaveGameManager::saveGroup(Group& group, const char* fileName, bool hasBackup) {
    bool changed = false;
    for (const auto& [key, data] : group)
        changed = changed || data->DataChanged;
    if (!changed || group.empty()) return;
    eng::Json keys = eng::Json::array(), values = eng::Json::array();
    // All records are written, not just the changed ones, because the file is replaced as a whole.
    for (auto& [key, data] : group) {
        keys.push_back(key);
        values.push_back(data->GetData());
        data->DataChanged = false;
    }
    const std::string text = eng::Json{{"_keys", keys}, {"_values", values}}.dump();
    SaveToFile(fileName, std::vector<uint8_t>(text.begin(), text.end()), hasBackup);
}

bool SaveGameManager::SaveToFile(const std::string& fileName, std::vector<uint8_t> data, bool hasBackup) {
    const std::string main = mainPath(fileName), backup = backupPath(fileName), temp = main + ".tmp";
    // data is the function's own copy, so scrambling leaves the caller's bytes alone.
    SimpleEncrypt(data);
    if (!writeSynced(temp, data)) {
        eng::log::error("SaveGameManager: cannot write {}", temp);
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    if (sAfterTempWrite) sAfterTempWrite();
    std::error_code ec;
    // Without hasBackup the main file is replaced directly and an earlier backup stays as it was.
    // A failed backup is logged but does not stop the save.
    if (hasBackup && fs::exists(main, ec)) {
        fs::rename(main, backup, ec); // replaces the old backup in one step
        if (ec) eng::log::error("SaveGameManager: cannot keep a backup of {}: {}", main, ec.message());
    }
    // The temporary file lies in the same folder, so this rename swaps the main file in one step
    // and no reader sees it half written.
    fs::rename(temp, main, ec);
    if (ec) {
        eng::log::error("SaveGameManager: cannot replace {}: {}", main, ec.message());
        return false;
    }
    syncFolder(main);
    return true;
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data, bool) {
    const std::string main = mainPath(fileName);
    std::error_code ec;
    // The choice goes by existence alone; for content that does not parse, loadGroup asks for the
    // backup by its own name.
    const std::string path = fs::exists(main, ec) ? main : backupPath(fileName);
    if (!fs::exists(path, ec)) return false;
    std::string why;
    const std::optional<std::string> bytes = eng::readFile(path, &why);
    if (!bytes) {
        eng::log::error("SaveGameManager: cannot read {}: {}", path, why);
        return false;
    }
    data.assign(bytes->begin(), bytes->end());
    SimpleEncrypt(data);
    return true;
}

bool SaveGameManager::loadGroup(Group& group, const char* fileName) {
    // The main file, then the backup when the main one is missing or does not parse.
    std::optional<std::map<std::string, std::string>> map;
    bool anyFile = false;
    const std::string names[] = {fileName, fmt::format("_{}", fileName)};
    for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        std::error_code ec;
        // Existence is tested here so that anyFile can tell a first run from files that are there
        // but unusable.
        if (!fs::exists(Utility::GetSavePath() + name, ec)) continue;
        anyFile = true;
        if (!LoadFromFile(name, bytes)) continue;
        map = parseMap(bytes);
        if (map) break;
        eng::log::error("SaveGameManager: {} does not hold a saved map (another device's file, or damaged)",
                        name);
    }
    if (!map) {
        if (anyFile) return false; // keep the participants' data in memory; the files stay for inspection
        // With no file at all, an empty map makes every participant start as a new record through
        // the empty text below.
        map.emplace();
    }
    for (auto& [key, data] : group) {
        auto it = map->find(key);
        data->SetData(it == map->end() ? std::string() : it->second);
    }
    return true;
}

void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    // Both groups are loaded before the first notice goes out, so OnAllDataLoaded may read records
    // of either one. A group that failed to load gets no notice.
    const bool loadedMandatory = mandatory && loadGroup(mMandatory, MANDATORY_SAVE_NAME);
    const bool loadedOptional = optional && loadGroup(mOptional, OPTIONAL_SAVE_NAME);
    if (!notification) return;
    if (loadedMandatory)
        for (auto& [key, data] : mMandatory)
            data->OnAllDataLoaded();
    if (loadedOptional)
        for (auto& [key, data] : mOptional)
            data->OnAllDataLoaded();
}

void SaveGameManager::DeleteAll() {
    // The registrations go as well, so participants must register again before Save or Load
    // reaches them.
    mMandatory.clear();
    mOptional.clear();
    DeleteSave(MANDATORY_SAVE_NAME);
    DeleteSave(OPTIONAL_SAVE_NAME);
}

void SaveGameManager::DeleteSave(const std::string& fileName) {
    for (const std::string& p : {mainPath(fileName), backupPath(fileName)}) {
        std::error_code ec;
        // An absent file is no error; only a file that exists and cannot be removed is logged.
        if (fs::exists(p, ec) && !fs::remove(p, ec))
            eng::log::error("SaveGameManager: cannot delete {}: {}", p, ec.message());
    }
}

} // namespace Orvane
