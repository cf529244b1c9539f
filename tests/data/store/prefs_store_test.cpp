/*
 * Writes a player record and remote values through one store, closes it, and reads both back
 * through a second store on the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/record/user_data.h"
#include "data/remote/game_remote_config.h"
#include "data/store/prefs_store.h"
#include "engine/core/prefs.h"

namespace {

// The record and the remote keys survive a restart of the durable store.
TEST(PrefsStore, RecordAndRemoteKeysSurviveReopening) {
    const std::string path = testing::TempDir() + "prefs_store_test.db";
    // A file left by an earlier run would otherwise supply old values.
    std::filesystem::remove(path);
    UserData saved;
    saved.gamePlayUnlocks.push_back({ModeName::GlassBridge, 4, true, false});
    {
        eng::Prefs prefs(path);
        PrefsStore store(prefs);
        // No explicit save follows, so the money reaches the file only if setMoney runs this
        // handler.
        saved.SetSaveHandler([&] { saved.SaveData(store, UserData::kSaveKey); });
        saved.setMoney(700);
        GameRemoteConfig::UpdateGameParams({{"back_to_main", "2.5"}, {"no_menu", "false"}}, store);
    }
    // The first store went out of scope above, so these values can only come from the file.
    eng::Prefs prefs(path);
    PrefsStore store(prefs);
    const UserData back = UserData::LoadOrNew(store);
    EXPECT_EQ(back.money(), 700);
    EXPECT_EQ(back.ToJSonString(), saved.ToJSonString());
    GameRemoteConfig::LoadSave(store);
    EXPECT_EQ(GameRemoteConfig::BackToMain, 2);
    EXPECT_FALSE(GameRemoteConfig::NoMenu);
    GameRemoteConfig::ResetToDefaults();
}

} // namespace
