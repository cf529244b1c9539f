/*
 * Checks the mode and skin tables from three sources: the JSON under the assets folder, small JSON
 * texts with faults in them, and the tables built into the code. A load reports through a
 * TableStatus and the log, so the tests that expect a complaint open a LogCapture before they load
 * and then compare both the table and the logged text. The fallback tests lean on BuiltIn() as the
 * reference for what bad input must turn into.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/case_name.h"
#include "data/log_capture.h"
#include "data/tables/game_play_config.h"
#include "data/tables/skin_config.h"

namespace {

// The macro has to expand to a string literal: it is joined to "/assets" by the compiler, not by
// std::string.
const std::string kAssets = QUORREL_SOURCE_DIR "/assets";

// Uses EXPECT and not ASSERT, since ASSERT returns void and cannot sit in a function that returns
// a value. A failed write is therefore recorded and the path is still handed back.
std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    EXPECT_TRUE(eng::writeFileAtomic(path, text));
    return path;
}

// The modes that have landed, each with its row marked ready.
const std::set<std::string> kLandedScenes = {
    "SlapPaper", "RedLightGreenLight", "DalgonaCandy",    "FinalRound",   "GlassBridge",   "TugOfWar",
    "Marbles",   "CrocodileDentist",   "RussianRoulette", "NightKilling", "MissionShooter"};

TEST(ModeTable, ShippedTableHasElevenDistinctModes) {
    // Starts at a value other than the expected one, so a loader that forgets to set the status
    // fails the check below.
    TableStatus status = TableStatus::Missing;
    const GamePlayConfigs t = GamePlayConfigs::Load(kAssets, &status);
    ASSERT_EQ(status, TableStatus::Loaded);
    ASSERT_EQ(t.Items.size(), 11u);
    // Sets drop duplicates: eleven rows that still give eleven modes and eleven scenes mean that
    // no row repeats either.
    std::set<ModeName> modes;
    std::set<std::string> scenes;
    for (const GamePlayConfig& row : t.Items) {
        modes.insert(row.modeName);
        scenes.insert(row.sceneName);
        EXPECT_FALSE(row.gameName.empty());
        EXPECT_FALSE(row.gameImage.empty());
        // Compares in both directions: a listed scene that is not ready fails, and so does a ready
        // scene that is not listed.
        EXPECT_EQ(row.isReady, kLandedScenes.contains(row.sceneName))
            << "a mode marks itself ready when it lands: " << row.sceneName;
    }
    EXPECT_EQ(modes.size(), 11u);
    EXPECT_EQ(scenes.size(), 11u);
    EXPECT_TRUE(scenes.contains("TugOfWar")); // the tug-of-war controller unloads it by name
    EXPECT_EQ(t.Items.front().requireBadge, 0);
    EXPECT_EQ(t.Items.front().gameName, "Red, Green Light");
}

TEST(SkinTable, ShippedTableCoversIdsUnlockTypesAndOutfits) {
    TableStatus status = TableStatus::Missing;
    const Data::SkinConfigs t = Data::SkinConfigs::Load(kAssets, &status);
    ASSERT_EQ(status, TableStatus::Loaded);
    std::set<int32_t> ids;
    std::set<UnlockType> types;
    for (const Data::SkinConfig& s : t.Skins) {
        ids.insert(s.id);
        types.insert(s.unlockType);
        // One entry per outfit, because the outfit index is used to look into this list.
        EXPECT_EQ(s.outfitConfigs.size(), t.Outfits.size()) << s.id;
        EXPECT_GT(s.speed, 0) << s.id;
        if (s.unlockType == UnlockType::Cash) {
            EXPECT_GT(s.price, 0) << s.id;
        }
    }
    // Equal sizes mean that no two skins share an id.
    EXPECT_EQ(ids.size(), t.Skins.size());
    for (int32_t id = 0; id <= 20; ++id)
        EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_EQ(types.size(), 3u);
    EXPECT_EQ(t.GetSkin(13).unlockType, UnlockType::None); // the first skin of every player
    EXPECT_GE(t.Outfits.size(), 4u);
    EXPECT_EQ(t.Outfits.front().id, 0);
}

TEST(Tables, JsonRoundTrip) {
    const GamePlayConfigs modes = GamePlayConfigs::Load(kAssets);
    // Compares the parsed rows and not the JSON text, so key order and number formatting do not
    // matter.
    EXPECT_EQ(GamePlayConfigs::FromJson(modes.ToJson())->Items, modes.Items);
    const Data::SkinConfigs skins = Data::SkinConfigs::Load(kAssets);
    const auto back = Data::SkinConfigs::FromJson(skins.ToJson());
    EXPECT_EQ(back->Skins, skins.Skins);
    EXPECT_EQ(back->Outfits, skins.Outfits);
}

struct BadFile {
    const char* name;
    // Null and "" are different cases: null writes nothing and expects Missing, while "" writes an
    // empty file and expects Broken.
    const char* text; // null: no file
    TableStatus status;
    const char* logText;

    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

// Each logText is a piece of the expected log line, matched as a substring. The cases move from
// text that does not parse, through JSON of the wrong shape, to a well-formed object without
// usable rows.
const BadFile kBadFiles[] = {
    {"missing", nullptr, TableStatus::Missing, "cannot be read"},
    {"empty", "", TableStatus::Broken, "not valid JSON"},
    {"truncated", R"({"Items": [{"modeName": 0,)", TableStatus::Broken, "not valid JSON"},
    {"array", "[1, 2]", TableStatus::Broken, "not a usable table"},
    {"no rows", R"({"Items": []})", TableStatus::Broken, "no usable rows"},
    {"rows not objects", R"({"Items": [1, "x"]})", TableStatus::Broken, "no usable rows"},
    {"wrong key", R"({"Skins": []})", TableStatus::Broken, "no \"Items\""},
};

class BadModeFiles : public testing::TestWithParam<BadFile> {};

TEST_P(BadModeFiles, GiveTheBuiltInTableAndALogLine) {
    const BadFile& c = GetParam();
    // The case with null text keeps this path; the others replace it with a file of their own.
    std::string path = testing::TempDir() + "no_such_table.json";
    // ctest runs the cases in parallel processes: one file each.
    if (c.text) path = writeTemp(CaseName()(testing::TestParamInfo<BadFile>(c, 0)) + "_modes.json", c.text);
    LogCapture log;
    // The wrong answer on purpose: each case expects Missing or Broken, so a status left unset is
    // noticed.
    TableStatus status = TableStatus::Loaded;
    const GamePlayConfigs t = GamePlayConfigs::LoadFile(path, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(t.Items, GamePlayConfigs::BuiltIn().Items);
    EXPECT_TRUE(log.contains(c.logText)) << log.all();
    EXPECT_TRUE(log.contains(path)) << log.all();
    // The built-in table is enough for a first level.
    ASSERT_EQ(t.Items.size(), 1u);
    EXPECT_TRUE(t.Items[0].isReady);
    EXPECT_EQ(t.Items[0].requireBadge, 0);
}

// CaseName() also builds the temporary file names above, so the names of the cases must stay
// distinct.
INSTANTIATE_TEST_SUITE_P(Tables, BadModeFiles, testing::ValuesIn(kBadFiles), CaseName());

TEST(ModeTable, BadRowsAndFields) {
    LogCapture log;
    // Four rows go in and two come out. Rows 0 and 2 have no usable modeName and are dropped; rows
    // 1 and 3 keep their place in order and only lose their bad fields. Items[0] is thus input row
    // 1 and Items[1] is input row 3, while the log counts input rows.
    const auto t = GamePlayConfigs::FromJson(eng::Json::parse(R"({"Items": [
        {"gameName": "no mode"},
        {"modeName": "GlassBridge", "requireBadge": "lots", "isReady": true, "nameColor": "#FF000080"},
        {"modeName": 4.5},
        {"modeName": 14, "nameTagColor": {"r": 0.5}, "outLineColor": "pink", "requireBadge": 7.0}
    ]})"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Items.size(), 2u);
    const GamePlayConfig& glass = t->Items[0];
    EXPECT_EQ(glass.modeName, ModeName::GlassBridge); // member names are read too
    EXPECT_EQ(glass.requireBadge, 0);                 // default kept
    EXPECT_TRUE(glass.isReady);
    // The last two hex digits are alpha: 80 in hex is 128, so 128 / 255.
    EXPECT_EQ(glass.nameColor, (eng::Color{1, 0, 0, 128 / 255.0f}));
    const GamePlayConfig& night = t->Items[1];
    EXPECT_EQ(night.modeName, ModeName::NightKilling);
    // 7.0 passes as a whole number, whereas the 4.5 in row 2 does not.
    EXPECT_EQ(night.requireBadge, 7);
    // Only "r" is given, so the other three channels stay at 1.
    EXPECT_EQ(night.nameTagColor, (eng::Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(night.outLineColor, eng::Color{});
    EXPECT_TRUE(log.contains("row 0: has no \"modeName\"")) << log.all();
    EXPECT_TRUE(log.contains("row 1: field \"requireBadge\"")) << log.all();
    EXPECT_TRUE(log.contains("row 2: field \"modeName\"")) << log.all();
    EXPECT_TRUE(log.contains("row 3: field \"outLineColor\"")) << log.all();
}

TEST(SkinTable, BadListsFallBackOneByOne) {
    LogCapture log;
    // The skin without an id is dropped and the other is kept. "Outfits" is not a list, so that
    // half alone comes from the built-in table.
    const auto t = Data::SkinConfigs::FromJson(eng::Json::parse(R"({
        "Skins": [{"id": 3, "name": "Chef", "unlockType": "Cash", "price": 900,
                   "outfitConfigs": [{"outfitTexture": "a"}, 7, {"outfitAvatar": "c"}]},
                  {"name": "no id"}],
        "Outfits": "none"})"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Skins.size(), 1u);
    EXPECT_EQ(t->Skins[0].unlockType, UnlockType::Cash);
    // A bad outfit entry keeps its place: the outfit index addresses these.
    ASSERT_EQ(t->Skins[0].outfitConfigs.size(), 3u);
    EXPECT_EQ(t->Skins[0].outfitConfigs[2].outfitAvatar, "c");
    EXPECT_EQ(t->Outfits, Data::SkinConfigs::BuiltIn().Outfits);
    EXPECT_TRUE(log.contains("no usable \"Outfits\"")) << log.all();

    // With both lists empty there is nothing to keep, and the result is no table at all.
    EXPECT_FALSE(Data::SkinConfigs::FromJson(eng::Json::parse(R"({"Skins": [], "Outfits": []})")));
}

TEST(SkinTable, GetSkinFallsBackToTheFirstSkin) {
    const Data::SkinConfigs t = Data::SkinConfigs::BuiltIn();
    EXPECT_EQ(t.GetSkin(15).id, 15);
    EXPECT_EQ(t.GetSkin(99).id, t.Skins.front().id);
    // A default-made table has no first skin to fall back to, so GetSkin turns to the built-in
    // list and logs it.
    const Data::SkinConfigs empty;
    LogCapture log;
    EXPECT_EQ(empty.GetSkin(13).id, Data::SkinConfigs::BuiltIn().Skins.front().id);
    EXPECT_TRUE(log.contains("skin list is empty"));
}

TEST(SkinTable, BuiltInHasTheBotSkinsAndOutfitZero) {
    const Data::SkinConfigs t = Data::SkinConfigs::BuiltIn();
    // GetSkin answers an unknown id with the first skin, so the returned id has to be compared
    // with the one asked for.
    for (int32_t id = 12; id <= 18; ++id)
        EXPECT_EQ(t.GetSkin(id).id, id);
    ASSERT_FALSE(t.Outfits.empty());
    EXPECT_EQ(t.Outfits[0].id, 0);
}

TEST(ModeName, NamesRoundTripAndUnknownNumbersPrint) {
    // Covers the numbers 0 to 14. 40 lies outside them and prints as digits, and parsing is
    // case-sensitive.
    for (int32_t i = 0; i <= 14; ++i)
        EXPECT_EQ(ParseModeName(ToString(static_cast<ModeName>(i))), static_cast<ModeName>(i));
    EXPECT_EQ(ToString(ModeName::NightKilling), "NightKilling");
    EXPECT_EQ(ToString(static_cast<ModeName>(40)), "40");
    EXPECT_FALSE(ParseModeName("nightkilling"));
}

} // namespace
