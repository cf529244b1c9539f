#pragma once
// The framework's save files: participants' records gathered into one key/value map per
// file (mandatory, optional), XOR-scrambled with the device identifier, kept with a
// one-deep backup ("_" + name) in the data folder.
//
// A save writes a temporary file, syncs it, moves the old main file to the backup and
// renames the temporary file into place, so a crash at any point leaves a main file or
// a backup that loads. A main file that is missing, unreadable or does not unscramble
// into a map falls back to the backup.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/save_data.h"

namespace Orvane {

class SaveGameManager {
  public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";

    static SaveGameManager& I();

    void RegisterMandatoryData(const std::string& name, ISaveData* data);
    void RegisterOptionalData(const std::string& name, ISaveData* data);
    void Unregister(ISaveData* data);

    void Save(bool mandatory, bool optional, bool hasBackup);
    void Load(bool mandatory, bool optional, bool notification);

    bool SaveToFile(const std::string& fileName, std::vector<uint8_t> data, bool hasBackup);
    // Reads and unscrambles the main file, else its backup. False when neither reads.
    bool LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup = false);

    static void SimpleEncrypt(std::vector<uint8_t>& data);
    static std::string StringToEncryptBase64(const std::string& text);
    static std::string EncryptBase64ToString(const std::string& base64);

    void DeleteAll();
    void DeleteSave(const std::string& fileName);

    // Called after the temporary file is written and synced, before it replaces the main
    // file (tests stop a process there).
    static inline std::function<void()> sAfterTempWrite;

  private:
    using Group = std::map<std::string, ISaveData*>;
    void saveGroup(Group& group, const char* fileName, bool hasBackup);
    bool loadGroup(Group& group, const char* fileName);

    Group mMandatory;
    Group mOptional;
};

} // namespace Orvane
