/*
 * Checks how the player's record is loaded, merged with the mode, skin and outfit tables, and
 * written back when it changes. Most tests put text into an in-memory store, run the start-up
 * sequence in Game, then compare three things: the record in memory, the JSON in the store and the
 * lines logged. Write counts matter as much as values, because a change should save once and a
 * repeat not at all. The store must be filled, and any LogCapture created, before start runs, as
 * start does the loading, merging and reporting. The change notices are static and shared by all
 * records, so each test removes the listener it adds.
 */
#include <gtest/gtest.h>

#include "data/case_name.h"
#include "data/log_capture.h"
#include "data/record/user_data.h"
#include "data/store/memory_store.h"

namespace {

using M = ModeName;

GamePlayConfig mode(M m, bool ready, int32_t badges) {
    return {.modeName = m, .isReady = ready, .requireBadge = badges};
}

// One row for each outcome of the merge: two modes open to everyone, one that is not ready, and
// one that is ready but needs 3 badges. Many expectations below count on these four rows and their
// order.
GamePlayConfigs modeTable() {
    return {{mode(M::RedLightGreenLight, true, 0), mode(M::GlassBridge, true, 0),
             mode(M::SugarHoneyCombs, false, 0), mode(M::TugOfWar, true, 3)}};
}

// Skins with unlock type None start unlocked, while the Cash and Ads ones start locked. The ids
// are out of numeric order on purpose of the checks: records must follow the table's order (13, 2,
// 5, 14), not the ids.
Data::SkinConfigs skinTable() {
    Data::SkinConfigs t;
    t.Skins = {{.id = 13, .unlockType = UnlockType::None},
               {.id = 2, .unlockType = UnlockType::Cash, .price = 500},
               {.id = 5, .unlockType = UnlockType::Ads},
               {.id = 14, .unlockType = UnlockType::None}};
    t.Outfits = {{.id = 0}, {.id = 1}, {.id = 2}};
    return t;
}

// What the game manager does at start-up: load or create, bind the save, merge.
struct Game {
    // Outlives each call of start, so calling start again acts as a relaunch on the same saved
    // data.
    MemoryStore store;
    UserData data;

    // The order counts. Loading replaces the whole record, so the handler is bound after it, and
    // LoadMore comes last because the modes it unlocks are saved through that handler.
    void start(const GamePlayConfigs& modes = modeTable(), const Data::SkinConfigs& skins = skinTable()) {
        data = UserData::LoadOrNew(store);
        // Captures this Game by pointer, so a Game must not be copied or moved once started: the
        // handler would go on saving the old one.
        data.SetSaveHandler([this] { data.SaveData(store, UserData::kSaveKey); });
        data.LoadMore(modes, skins);
    }
    // With nothing saved the fallback text parses to a JSON null instead of failing on empty
    // input.
    eng::Json stored() const { return eng::Json::parse(store.getString(UserData::kSaveKey, "null")); }
};

TEST(UserData, FreshInstall) {
    Game g;
    g.start();
    const UserData& d = g.data;
    EXPECT_EQ(d.money(), 0);
    EXPECT_EQ(d.countWin(), 0);
    EXPECT_EQ(d.currentSkinId(), 13);
    EXPECT_TRUE(d.firstTimePlayingGame());
    ASSERT_EQ(d.gamePlayUnlocks.size(), 4u);
    EXPECT_TRUE(d.gamePlayUnlocks[0].isUnlocked);
    EXPECT_TRUE(d.gamePlayUnlocks[1].isUnlocked);
    EXPECT_FALSE(d.gamePlayUnlocks[2].isUnlocked); // not ready
    EXPECT_FALSE(d.gamePlayUnlocks[3].isUnlocked); // needs 3 badges
    EXPECT_EQ(d.skinUnlocks, (std::vector<SkinUnlock>{{13, true}, {2, false}, {5, false}, {14, true}}));
    EXPECT_EQ(d.outfitUnlocks, (std::vector<OutfitUnlock>{{0, true}, {1, false}, {2, false}}));
    // The mode unlocks were saved (during the mode merge, before the skin and outfit
    // records existed); those reach the store with the next change.
    ASSERT_TRUE(g.store.hasKey("Save Game"));
    const eng::Json s = g.stored();
    // Rows are merged in table order and the save happens in the middle of it. The first two modes
    // unlock, the other two do not, so the last save was made when the record held only two rows,
    // although memory now holds four.
    ASSERT_EQ(s.at("gamePlayUnlocks").size(), 2u); // saved by the second unlock
    EXPECT_TRUE(s.at("gamePlayUnlocks")[0].at("isUnlocked"));
    EXPECT_TRUE(s.at("gamePlayUnlocks")[1].at("isUnlocked"));
    EXPECT_TRUE(s.at("skinUnlocks").empty());
}

TEST(UserData, FreshRecordJsonKeysInStoredOrder) {
    Game g;
    g.start();
    g.data.setMoney(1); // saves everything, the in-memory marks included
    // The comparison needs a JSON type that keeps keys in the order they were read. One that
    // sorted them would put _curCharacterId ahead of _curLevelId whatever the store held.
    const eng::Json s = g.stored();
    std::vector<std::string> keys;
    for (const auto& [k, v] : s.items())
        keys.push_back(k);
    const std::vector<std::string> expected = {"_currentSkinId",
                                               "_currentOutfit",
                                               "_countWinBonusOutfit",
                                               "_money",
                                               "_curLevelId",
                                               "_curCharacterId",
                                               "_countWin",
                                               "_countRateShowed",
                                               "_isRated",
                                               "_charactersUnlocked",
                                               "_firstTimePlayingGame",
                                               "_musicTrack",
                                               "_sfxTrack",
                                               "_haptic",
                                               "_debugMode",
                                               "_debugShowAds",
                                               "gamePlayUnlocks",
                                               "skinUnlocks",
                                               "outfitUnlocks"};
    EXPECT_EQ(keys, expected);
    // Pins the exact saved form. Modes are stored by number, so TugOfWar is 4 and 3 is absent
    // because the table has no such row; renumbering ModeName would attach players' saved wins to
    // other modes.
    EXPECT_EQ(s.dump(),
              R"({"_currentSkinId":13,"_currentOutfit":0,"_countWinBonusOutfit":0,"_money":1,)"
              R"("_curLevelId":0,"_curCharacterId":0,"_countWin":0,"_countRateShowed":0,"_isRated":false,)"
              R"("_charactersUnlocked":[],"_firstTimePlayingGame":true,"_musicTrack":true,"_sfxTrack":true,)"
              R"("_haptic":true,"_debugMode":false,"_debugShowAds":true,"gamePlayUnlocks":[)"
              R"({"modeName":0,"countWin":0,"isUnlocked":true,"isPlayed":false},)"
              R"({"modeName":1,"countWin":0,"isUnlocked":true,"isPlayed":false},)"
              R"({"modeName":2,"countWin":0,"isUnlocked":false,"isPlayed":false},)"
              R"({"modeName":4,"countWin":0,"isUnlocked":false,"isPlayed":false}],)"
              R"("skinUnlocks":[{"skinId":13,"isUnlocked":true},{"skinId":2,"isUnlocked":false},)"
              R"({"skinId":5,"isUnlocked":false},{"skinId":14,"isUnlocked":true}],)"
              R"("outfitUnlocks":[{"outfitId":0,"isUnlocked":true},{"outfitId":1,"isUnlocked":false},)"
              R"({"outfitId":2,"isUnlocked":false}]})");
}

TEST(UserData, ShippedTablesGiveOneModeRecordPerRow) {
    // Joined to the next literal at compile time, so the macro has to expand to a quoted string.
    const std::string assets = QUORREL_SOURCE_DIR "/assets";
    const GamePlayConfigs modes = GamePlayConfigs::Load(assets);
    Game g;
    g.start(modes, Data::SkinConfigs::Load(assets));
    // Equal sizes are required before the loop, which indexes both lists with the same i.
    ASSERT_EQ(g.data.gamePlayUnlocks.size(), modes.Items.size());
    for (size_t i = 0; i < modes.Items.size(); ++i)
        EXPECT_EQ(g.data.gamePlayUnlocks[i].modeName, modes.Items[i].modeName);
    ASSERT_TRUE(g.data.GetSkin(13));
    EXPECT_TRUE(g.data.GetSkin(13)->isUnlocked);
}

// Each setter with its current value must not save; with a new value it saves once and the
// stored record shows it.
struct SetterCase {
    const char* key;
    // Must pass the value a freshly started record already holds. If a default changes, this has
    // to change with it, or the no-save check fails.
    std::function<void(UserData&)> same;
    std::function<void(UserData&)> change;
    eng::Json stored;
};

TEST(UserData, SettersSaveOnlyOnChange) {
    const SetterCase cases[] = {
        {"_currentSkinId", [](UserData& d) { d.setCurrentSkinId(13); },
         [](UserData& d) { d.setCurrentSkinId(2); }, 2},
        {"_currentOutfit", [](UserData& d) { d.setCurrentOutfit(0); },
         [](UserData& d) { d.setCurrentOutfit(1); }, 1},
        {"_countWinBonusOutfit", [](UserData& d) { d.setCountWinBonusOutfit(0); },
         [](UserData& d) { d.setCountWinBonusOutfit(2); }, 2},
        {"_money", [](UserData& d) { d.setMoney(0); }, [](UserData& d) { d.setMoney(300); }, 300},
        {"_curLevelId", [](UserData& d) { d.setCurlevelId(0); }, [](UserData& d) { d.setCurlevelId(3); }, 3},
        {"_curCharacterId", [](UserData& d) { d.setCurCharacterId(0); },
         [](UserData& d) { d.setCurCharacterId(4); }, 4},
        {"_countWin", [](UserData& d) { d.setCountWin(0); }, [](UserData& d) { d.setCountWin(5); }, 5},
        {"_countRateShowed", [](UserData& d) { d.setCountRateShowed(0); },
         [](UserData& d) { d.setCountRateShowed(1); }, 1},
        {"_isRated", [](UserData& d) { d.setIsRated(false); }, [](UserData& d) { d.setIsRated(true); }, true},
        {"_firstTimePlayingGame", [](UserData& d) { d.setFirstTimePlayingGame(true); },
         [](UserData& d) { d.setFirstTimePlayingGame(false); }, false},
        {"_musicTrack", [](UserData& d) { d.setMusicTrack(true); },
         [](UserData& d) { d.setMusicTrack(false); }, false},
        {"_sfxTrack", [](UserData& d) { d.setSfxTrack(true); }, [](UserData& d) { d.setSfxTrack(false); },
         false},
        {"_haptic", [](UserData& d) { d.setHaptic(true); }, [](UserData& d) { d.setHaptic(false); }, false},
        {"_debugMode", [](UserData& d) { d.setDebugMode(false); }, [](UserData& d) { d.setDebugMode(true); },
         true},
        {"_debugShowAds", [](UserData& d) { d.setDebugShowAds(true); },
         [](UserData& d) { d.setDebugShowAds(false); }, false},
    };
    // A new Game for each row, so that no setter sees what an earlier one changed. For _money:
    // setting 0 writes nothing, 300 writes once and is stored, and 300 again writes nothing.
    for (const SetterCase& c : cases) {
        Game g;
        g.start();
        // Read after start, because unlocking modes there has already written to the store.
        const int before = g.store.writes();
        c.same(g.data);
        EXPECT_EQ(g.store.writes(), before) << c.key;
        c.change(g.data);
        EXPECT_EQ(g.store.writes(), before + 1) << c.key;
        EXPECT_EQ(g.stored()[c.key], c.stored) << c.key;
        c.change(g.data);
        EXPECT_EQ(g.store.writes(), before + 1) << c.key << " set again to the same value";
    }
}

TEST(UserData, MoneyNoticeFollowsTheSaveAndOnlyOnChange) {
    Game g;
    g.start();
    std::vector<eng::Json> storedAtNotice;
    // Reads the store from inside the notice, which proves the save came first: a notice sent too
    // early would find the old amount there.
    const auto id = UserData::onMoneyChanged.add([&] { storedAtNotice.push_back(g.stored()["_money"]); });
    g.data.setMoney(0);
    g.data.setMoney(150);
    g.data.setMoney(150);
    // The listener refers to local variables and the notice outlives this test, so leaving it
    // attached would let a later test call into dead objects.
    UserData::onMoneyChanged.remove(id);
    ASSERT_EQ(storedAtNotice.size(), 1u);
    EXPECT_EQ(storedAtNotice[0], 150);
}

// Unlike the setters above, this one saves on every call: an empty list over an empty list, a new
// list and the same list again make three writes.
TEST(UserData, CharactersUnlockedSavesWithoutComparing) {
    Game g;
    g.start();
    const int before = g.store.writes();
    g.data.setCharactersUnlocked({});
    g.data.setCharactersUnlocked({3, 4});
    g.data.setCharactersUnlocked({3, 4});
    EXPECT_EQ(g.store.writes(), before + 3);
    EXPECT_EQ(g.stored()["_charactersUnlocked"], eng::Json::parse("[3,4]"));
}

TEST(UserData, UnlocksSaveOnceAndWinModeDoesNotSave) {
    Game g;
    g.start();
    int w = g.store.writes();
    g.data.UnlockSkin(2);
    // Raises w as it checks, so the later comparisons with w mean nothing more was written since
    // this unlock.
    EXPECT_EQ(g.store.writes(), ++w);
    g.data.UnlockSkin(2);  // already unlocked
    g.data.UnlockSkin(77); // no record: logged, nothing saved
    g.data.UnlockMode(M::GlassBridge);
    EXPECT_EQ(g.store.writes(), w);
    int wins = 0;
    const auto id = UserData::onModeWon.add([&] { ++wins; });
    // TugOfWar is still locked here, as it needs 3 badges, yet the win is counted and announced.
    // It stays in memory until something else saves.
    g.data.WinMode(M::TugOfWar);
    UserData::onModeWon.remove(id);
    EXPECT_EQ(g.data.GetMode(M::TugOfWar)->countWin, 1);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(g.store.writes(), w);
    EXPECT_EQ(g.data.GetMode(M::FinalRound), nullptr);
    EXPECT_EQ(g.data.GetOutfit(9), nullptr);
}

TEST(UserData, LoadMoreAddsNewRowsAndKeepsRemovedOnes) {
    Game g;
    // A record from an older table: a mode and a skin that have since been removed.
    g.store.setString("Save Game", R"({"_money": 40, "_countWin": 5,
        "gamePlayUnlocks": [{"modeName": 0, "countWin": 9, "isUnlocked": true, "isPlayed": true},
                            {"modeName": 13, "countWin": 2, "isUnlocked": true, "isPlayed": false}],
        "skinUnlocks": [{"skinId": 2, "isUnlocked": true}, {"skinId": 99, "isUnlocked": true}],
        "outfitUnlocks": [{"outfitId": 0, "isUnlocked": true}, {"outfitId": 1, "isUnlocked": true}]})");
    GamePlayConfigs modes = modeTable();
    // Badges come from _countWin, which is 5, and not from the wins of the modes, which add up to
    // 9 + 2 = 11. Needing 6 tells the two apart: counted the second way, this mode would open.
    modes.Items.push_back(mode(M::FinalRound, true, 6)); // added in an update, beyond the badge total
    g.start(modes);
    const UserData& d = g.data;
    EXPECT_EQ(d.money(), 40);
    // Two stored rows plus the four from the table that the record lacked; RedLightGreenLight is
    // in both and is not added twice.
    ASSERT_EQ(d.gamePlayUnlocks.size(), 6u);
    EXPECT_EQ(d.gamePlayUnlocks[0], (GamePlayUnlock{M::RedLightGreenLight, 9, true, true}));
    EXPECT_EQ(d.gamePlayUnlocks[1], (GamePlayUnlock{M::Game14, 2, true, false})); // left the table, untouched
    EXPECT_EQ(*d.GetMode(M::TugOfWar), (GamePlayUnlock{M::TugOfWar, 0, true, false})); // 5 badges >= 3
    EXPECT_FALSE(d.GetMode(M::FinalRound)->isUnlocked);                                // 5 < 6
    EXPECT_FALSE(d.GetMode(M::SugarHoneyCombs)->isUnlocked);                           // not ready
    // Stored skins stay first in their stored order, even 99, which the table no longer has. The
    // missing ones follow in table order.
    EXPECT_EQ(d.skinUnlocks,
              (std::vector<SkinUnlock>{{2, true}, {99, true}, {13, true}, {5, false}, {14, true}}));
    EXPECT_EQ(d.outfitUnlocks, (std::vector<OutfitUnlock>{{0, true}, {1, true}, {2, false}}));
    // The unlock reached the store, with everything earned before.
    const eng::Json s = g.stored();
    // Index 4 because modes 0 and 13 were stored, then 1, 2 and 4 were appended in that order.
    EXPECT_EQ(s.at("gamePlayUnlocks").at(4),
              eng::Json::parse(R"({"modeName":4,"countWin":0,"isUnlocked":true,"isPlayed":false})"));
    EXPECT_EQ(s.at("gamePlayUnlocks").at(0).at("countWin"), 9);
    EXPECT_EQ(s.at("_money"), 40);
}

struct BrokenCase {
    const char* name;
    const char* text;

    // googletest finds this by argument lookup and prints the case's name with it; without it a
    // failure would show the struct's raw bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenRecords : public testing::TestWithParam<BrokenCase> {};

// The first backup name is already taken, so the bad text has to go to the next number without
// replacing the older copy. The save at the end then overwrites the main key, and the backup must
// survive that too.
TEST_P(BrokenRecords, AreKeptAsideAndAFreshRecordStarts) {
    Game g;
    g.store.setString("Save Game", GetParam().text);
    g.store.setString("Save Game.broken-1", "an older one");
    // Created before start, as it sees only lines logged after its own creation.
    LogCapture log;
    g.start();
    EXPECT_EQ(g.data.money(), 0);
    EXPECT_EQ(g.data.gamePlayUnlocks.size(), 4u);
    EXPECT_EQ(g.store.getString("Save Game.broken-2", ""), GetParam().text);
    EXPECT_EQ(g.store.getString("Save Game.broken-1", ""), "an older one");
    EXPECT_TRUE(log.contains("Save Game.broken-2")) << log.all();
    g.data.setMoney(10);
    EXPECT_EQ(g.stored()["_money"], 10);
    EXPECT_EQ(g.store.getString("Save Game.broken-2", ""), GetParam().text);
}

// Copying or writing back a key this deep would overflow the stack at every start.
const std::string kDeepRecord =
    R"({"_money": 5, "future": )" + std::string(100000, '[') + std::string(100000, ']') + "}";

// The deep text is held by pointer, so its string has to be defined above this table, to be built
// first, and live as long as the tests run. The empty case shows that a key holding no text counts
// as broken, unlike a key that is absent.
const BrokenCase kBroken[] = {
    {"truncated", R"({"_money": 500, "_countWin": 3, "gamePlayUn)"},
    {"not json", "hello"},
    {"array", "[1, 2, 3]"},
    {"string", R"("{\"_money\": 5}")"},
    {"empty", ""},
    {"nested too deep", kDeepRecord.c_str()},
};

// Turns a name such as "not json" into not_json, since googletest rejects spaces in test names.
// Two names that end up equal would clash.
INSTANTIATE_TEST_SUITE_P(UserData, BrokenRecords, testing::ValuesIn(kBroken), CaseName());

TEST(UserData, UnknownKeysAreKeptAndMissingKeysTakeDefaults) {
    Game g;
    g.store.setString(
        "Save Game",
        R"({"_money": 250, "_countWin": 7, "futureField": {"x": [1, 2]}, "gamePlayUnlocks": []})");
    LogCapture log;
    g.start();
    EXPECT_EQ(g.data.money(), 250);
    EXPECT_EQ(g.data.countWin(), 7);
    EXPECT_EQ(g.data.currentSkinId(), 13);
    EXPECT_TRUE(g.data.musicTrack());
    EXPECT_FALSE(g.store.hasKey("Save Game.broken-1")); // nothing was unusable
    EXPECT_FALSE(log.contains("unusable")) << log.all();
    // Forces a save, to show that the unknown key is written back and not just tolerated on
    // reading.
    g.data.setMoney(260);
    const eng::Json s = g.stored();
    EXPECT_EQ(s["futureField"], eng::Json::parse(R"({"x": [1, 2]})"));
    EXPECT_EQ(std::prev(s.end()).key(), "futureField"); // after our own keys
    EXPECT_EQ(s["_money"], 260);
}

TEST(UserData, UnusableValuesKeepTheRestAndTheOriginal) {
    Game g;
    // Each fault is of a different kind: wrong types for single values, a bad element in a list, a
    // mode with one bad field, a mode with no name, an entry that is not an object, and an object
    // where a list belongs.
    const std::string text =
        R"({"_money": "lots", "_countWin": 7, "_isRated": 1, "_charactersUnlocked": [1, "x", 3],
        "gamePlayUnlocks": [{"modeName": 1, "countWin": "x", "isUnlocked": true}, {"countWin": 3}, 5,
                            {"modeName": 4, "countWin": 2}],
        "skinUnlocks": {"skinId": 2}})";
    g.store.setString("Save Game", text);
    LogCapture log;
    g.start();
    const UserData& d = g.data;
    EXPECT_EQ(d.money(), 0);
    EXPECT_EQ(d.countWin(), 7);
    // A number is not taken as a boolean: 1 is unusable here, so the default stands.
    EXPECT_FALSE(d.isRated());
    EXPECT_EQ(d.charactersUnlocked(), (std::vector<int32_t>{1, 3}));
    // Only the bad field is lost. The win count falls back to 0 while the unlock beside it is
    // kept.
    EXPECT_EQ(*d.GetMode(M::GlassBridge), (GamePlayUnlock{M::GlassBridge, 0, true, false}));
    EXPECT_EQ(d.GetMode(M::TugOfWar)->countWin, 2);
    EXPECT_EQ(d.gamePlayUnlocks[0].modeName, M::GlassBridge); // stored order kept, new rows appended
    // The full text is set aside even though much of it could be read, so the values replaced by
    // defaults can still be recovered.
    EXPECT_EQ(g.store.getString("Save Game.broken-1", ""), text);
    EXPECT_TRUE(log.contains("\"_money\"")) << log.all();
    // Entries are counted from 0, so this is the one with a win count but no modeName.
    EXPECT_TRUE(log.contains("gamePlayUnlocks entry 1 is dropped")) << log.all();
}

TEST(UserData, AFaultyRecordIsKeptAsideOnceHoweverOftenItIsRead) {
    Game g;
    const std::string text = R"({"_money": 20, "_countWin": "many"})";
    g.store.setString("Save Game", text);
    // No table row to unlock: nothing is saved between the starts.
    for (int start = 0; start < 3; ++start)
        g.start(GamePlayConfigs{}, skinTable());
    // The count of wins is unusable, but the money next to it still loads.
    EXPECT_EQ(g.data.money(), 20);
    EXPECT_EQ(g.store.getString("Save Game.broken-1", ""), text);
    // Three starts read the same faulty text, and a copy already kept is recognised, so the
    // numbered backups do not pile up.
    EXPECT_FALSE(g.store.hasKey("Save Game.broken-2"));
}

// The value has the right type but is out of range, and it is treated like a faulty one: logged,
// read as 0, with the original text kept.
TEST(UserData, NegativeMoneyIsReportedAndReadAsNone) {
    Game g;
    const std::string text = R"({"_money": -300, "_countWin": 4})";
    g.store.setString("Save Game", text);
    LogCapture log;
    g.start();
    EXPECT_EQ(g.data.money(), 0);
    EXPECT_EQ(g.data.countWin(), 4);
    EXPECT_TRUE(log.contains("negative")) << log.all();
    EXPECT_EQ(g.store.getString("Save Game.broken-1", ""), text);
}

TEST(UserData, ChangesMadeTogetherAreOneSaveAndTheMoneyNoticeFollowsIt) {
    Game g;
    g.start();
    const int before = g.store.writes();
    int notices = 0;
    int savedMoneyAtNotice = -1;
    const auto listener = UserData::onMoneyChanged.add([&] {
        ++notices;
        savedMoneyAtNotice = g.stored()["_money"].get<int>();
    });
    // Three changes that would each save alone share one write when the outermost Change ends.
    // Notices are held back as well, so a listener never sees money that is not yet stored.
    g.data.Change([&] {
        g.data.setMoney(70);
        g.data.Change([&] { g.data.UnlockSkin(2); }); // a nested change joins the outer one
        g.data.setCurrentSkinId(2);
        EXPECT_EQ(notices, 0);
    });
    UserData::onMoneyChanged.remove(listener);
    EXPECT_EQ(g.store.writes() - before, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(savedMoneyAtNotice, 70);
    const eng::Json s = g.stored();
    EXPECT_EQ(s["_currentSkinId"], 2);
    // Index 1 is skin 2, the second row of the table.
    EXPECT_EQ(s["skinUnlocks"][1], eng::Json::parse(R"({"skinId":2,"isUnlocked":true})"));
    // A change that changes nothing saves nothing.
    g.data.Change([&] { g.data.setMoney(70); });
    EXPECT_EQ(g.store.writes() - before, 1);
}

// Setters work with no handler bound, which lets a record be used before or without the start-up
// sequence; the change simply never reaches the store.
TEST(UserData, WithoutASaveHandlerChangesStayInMemory) {
    MemoryStore store;
    UserData d = UserData::LoadOrNew(store);
    d.setMoney(5);
    EXPECT_EQ(store.writes(), 0);
    EXPECT_EQ(d.money(), 5);
}

// An empty outfit table is reported in the log and leaves the outfit list empty, while start still
// completes.
TEST(UserData, LoadMoreWithoutOutfitsDoesNotCrash) {
    Game g;
    Data::SkinConfigs skins = skinTable();
    skins.Outfits.clear();
    LogCapture log;
    g.start(modeTable(), skins);
    EXPECT_TRUE(g.data.outfitUnlocks.empty());
    EXPECT_TRUE(log.contains("no outfits")) << log.all();
}

// Without a key, saving and loading use saveName, which differs from the key the game itself
// passes. Text that survives the round trip unchanged shows that no field was lost on the way.
TEST(StorageDataBase, DefaultKeyAndRoundTrip) {
    MemoryStore store;
    UserData d;
    d.gamePlayUnlocks.push_back({M::NightKilling, 3, true, true});
    d.SaveData(store);
    EXPECT_TRUE(store.hasKey(UserData::saveName));
    EXPECT_EQ(UserData::saveName, "StorageData");
    const std::optional<UserData> back = UserData::LoadData(store);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJSonString(), d.ToJSonString());
    // A missing key gives an empty result here, where LoadOrNew would make a new record.
    EXPECT_FALSE(UserData::LoadData(store, "nothing here"));
}

} // namespace
