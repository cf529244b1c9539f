/*
 * Checks that the save manager writes, scrambles, backs up and restores the data of its registered
 * participants. Saving goes from a participant's GetData() through scrambling and a temporary file
 * to the main file, with the previous main file kept as the backup. Loading goes the other way and
 * ends in SetData() and a notice to each participant. The scrambling depends on the device
 * identifier, so the fixture sets that and the data folder before anything is saved. Several tests
 * damage the files by hand and check which record still loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "framework/core/save_game_manager.h"
#include "framework/core/utility.h"

using Orvane::SaveGameManager;
using Orvane::Utility;
namespace fs = std::filesystem;

namespace {

// A participant holding a counter.
struct Counter : Orvane::ISaveData {
    int value = 0;
    // The marker tells "SetData was never called" apart from "SetData was called with an empty
    // text".
    std::string received = "<none>";
    int loadedNotices = 0;
    std::string GetData() const override { return eng::Json{{"value", value}}.dump(); }
    // Text that is empty or not a JSON object resets the counter to 0, while {"value":7} gives 7.
    void SetData(const std::string& data) override {
        received = data;
        auto j = eng::parseJson(data);
        value = j && j->is_object() ? j->value("value", 0) : 0;
    }
    void OnAllDataLoaded() override { ++loadedNotices; }
};

struct SaveManagerTest : ::testing::Test {
    std::string dir;
    SaveGameManager manager;
    Counter ads, game;

    void SetUp() override {
        // Each test gets a folder named after itself, and it is emptied first so files left by an
        // earlier run cannot be loaded.
        dir =
            testing::TempDir() + "savemgr_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        useDevice("device-A");
        manager.RegisterMandatoryData("ads", &ads);
        manager.RegisterMandatoryData("GameDataSave", &game);
    }
    void TearDown() override {
        // The hook is static and would otherwise fire during the saves of later tests.
        SaveGameManager::sAfterTempWrite = nullptr;
        Utility::Reset();
    }
    void useDevice(const std::string& id) {
        // The reset also drops the data folder, so both settings are made again here. Calling this
        // in the middle of a test changes only the identifier, not the folder.
        Utility::Reset();
        Utility::SetDataFolder(dir);
        Utility::SetDeviceIdSource([id] { return id; });
    }
    std::string file(bool backup = false) const {
        return dir + "/" + (backup ? "_" : "") + SaveGameManager::MANDATORY_SAVE_NAME;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void saveValue(int v) {
        game.value = v;
        // Without this flag the manager sees nothing to save and leaves the file as it is.
        game.DataChanged = true;
        manager.Save(true, true, true);
    }
    // Loads through a new manager and a new participant, so the value can only come from the
    // files. A result of 0 means that no record reached it.
    int loadedValue() {
        Counter fresh;
        SaveGameManager other;
        other.RegisterMandatoryData("GameDataSave", &fresh);
        other.Load(true, true, true);
        return fresh.value;
    }
};

} // namespace

TEST_F(SaveManagerTest, ScramblingTwiceGivesTheBytesBackAndTheFileIsNotPlainJson) {
    std::vector<uint8_t> data{'{', '"', 'a', '"', ':', '1', '}'};
    const auto original = data;
    SaveGameManager::SimpleEncrypt(data);
    EXPECT_NE(data, original);
    SaveGameManager::SimpleEncrypt(data);
    EXPECT_EQ(data, original);
    saveValue(7);
    EXPECT_EQ(bytes(file()).find("GameDataSave"), std::string::npos);
    EXPECT_EQ(SaveGameManager::EncryptBase64ToString(SaveGameManager::StringToEncryptBase64("héllo")),
              "héllo");
}

TEST_F(SaveManagerTest, TwoSavesKeepThePreviousContentAsTheBackup) {
    saveValue(1);
    const std::string first = bytes(file());
    saveValue(2);
    // The backup must be the first file byte for byte, which shows that the old content was kept
    // as it was and not written anew.
    EXPECT_EQ(bytes(file(true)), first);
    EXPECT_EQ(loadedValue(), 2);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(SaveManagerTest, ASaveWithoutChangesWritesNothing) {
    saveValue(3);
    const auto stamp = fs::last_write_time(file());
    const std::string before = bytes(file());
    manager.Save(true, true, true);
    EXPECT_EQ(bytes(file()), before);
    EXPECT_EQ(fs::last_write_time(file()), stamp);
    // The first save had no earlier file to keep and the second wrote nothing, so no backup may
    // exist yet.
    EXPECT_FALSE(fs::exists(file(true)));
}

TEST_F(SaveManagerTest, KeysTheFileDoesNotHoldReceiveAnEmptyText) {
    saveValue(4);
    // Registered only after the save, so the file on disk has no entry under its key.
    Counter late;
    manager.RegisterMandatoryData("promo", &late);
    manager.Load(true, true, true);
    EXPECT_EQ(late.received, "");
    EXPECT_EQ(game.value, 4);
    EXPECT_EQ(late.loadedNotices, 1);
    // No file at all: everyone starts fresh.
    manager.DeleteSave(SaveGameManager::MANDATORY_SAVE_NAME);
    manager.Load(true, true, false);
    EXPECT_EQ(game.received, "");
}

TEST_F(SaveManagerTest, AFileFromAnotherDeviceFallsBackToTheBackup) {
    saveValue(5);
    saveValue(6);
    // The main file replaced by one scrambled with another identifier.
    useDevice("device-B");
    // The file pairs keys and values by position in two arrays, and each value is itself JSON held
    // as text, hence the escaped quotes.
    const std::string text = R"({"_keys":["GameDataSave"],"_values":["{\"value\":99}"]})";
    std::vector<uint8_t> other(text.begin(), text.end());
    // Scrambled while device-B is set, so device-A cannot read it. The load must then give 5 from
    // the backup, neither 99 nor the overwritten 6.
    SaveGameManager::SimpleEncrypt(other);
    std::ofstream(file(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
    useDevice("device-A");
    EXPECT_EQ(loadedValue(), 5); // the backup's record
}

TEST_F(SaveManagerTest, BothFilesUnreadableLeaveTheParticipantsAlone) {
    saveValue(8);
    saveValue(9);
    std::ofstream(file(), std::ios::trunc) << "garbage";
    std::ofstream(file(true), std::ios::trunc) << "more garbage";
    // A value that is in neither file, so it survives only if the failed load does not call
    // SetData at all.
    game.value = 42;
    manager.Load(true, true, true);
    EXPECT_EQ(game.value, 42);
    EXPECT_EQ(game.loadedNotices, 0);
    EXPECT_TRUE(fs::exists(file())); // kept for inspection
}

TEST_F(SaveManagerTest, AFolderWhereTheFileShouldBeIsReportedAndTheBackupLoads) {
    saveValue(3);
    saveValue(4);
    fs::remove(file());
    fs::create_directory(file());
    // Noted before the load, so that only lines logged by it are searched.
    const uint64_t seq = eng::log::nextSeq();
    EXPECT_EQ(loadedValue(), 3);
    std::string logged;
    for (const eng::log::Line& l : eng::log::since(seq))
        logged += l.text + "\n";
    EXPECT_NE(logged.find("folder"), std::string::npos) << logged;
}

TEST_F(SaveManagerTest, AProcessKilledInTheMiddleOfASaveLeavesARecordThatLoads) {
    saveValue(10);
    saveValue(11);
    // The child works on its own copy of the manager and the counters; the two processes share
    // only the files on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook runs once the temporary file is written, so the process dies before the new
        // record takes the main file's place. That is why 11 and not 12 loads afterwards.
        SaveGameManager::sAfterTempWrite = [] { raise(SIGKILL); };
        saveValue(12);
        _exit(0); // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the hook was reached, since a child that finished its save would exit normally.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(loadedValue(), 11);
    // The next save from the leftovers completes normally.
    saveValue(13);
    EXPECT_EQ(loadedValue(), 13);
}
