// The three tables through the sheet: authoring rules on import, refusals on export, and
// the round trip of our own table files.
#include "tools/sheet/sheet_tables.h"

#include <gtest/gtest.h>

#include "data/case_name.h"
#include "data/log_capture.h"
#include "tools/sheet/table_json.h"

namespace {

// Reads from the source tree, so the round trips run on the table files as checked in. The result
// is dereferenced directly: the named file has to exist.
std::string assetFile(const std::string& name) {
    return *eng::readFile(std::string(QUORREL_SOURCE_DIR) + "/assets/Data/" + name);
}

eng::Json parsed(const std::string& text) {
    return *eng::parseJson(text);
}

// Export -> import of one list of a table file: the JSON list the import produces.
eng::Json throughTheSheet(SheetTableKind kind, const eng::Json& doc) {
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value. A failed export therefore still goes on to the import, and both errors are printed.
    const SheetExport csv = ExportSheet(kind, doc);
    EXPECT_TRUE(csv.ok()) << csv.error;
    const SheetImport back = ImportSheet(kind, csv.csv);
    EXPECT_TRUE(back.ok()) << back.error;
    return back.list;
}

TEST(SheetRoundTrip, ModeTableFileComesBackByteForByte) {
    const std::string original = assetFile("GamePlayConfigs.json");
    const eng::Json list = throughTheSheet(SheetTableKind::Modes, parsed(original));
    // The imported list is put back into the text it came from, then formatted. Equality thus
    // covers cell values, field order and number formatting together; a float printed with extra
    // digits would already fail.
    const SheetDocument placed = PlaceInDocument(SheetTableKind::Modes, original, list);
    ASSERT_TRUE(placed.ok()) << placed.error;
    EXPECT_EQ(FormatTableJson(placed.doc), original);
}

TEST(SheetRoundTrip, SkinTableFileComesBackByteForByteFromTwoTabs) {
    const std::string original = assetFile("SkinConfigs.json");
    const eng::Json doc = parsed(original);
    // Built from nothing: skins tab first, then the outfits tab into the same file.
    SheetDocument placed =
        PlaceInDocument(SheetTableKind::Skins, std::nullopt, throughTheSheet(SheetTableKind::Skins, doc));
    ASSERT_TRUE(placed.ok());
    // The second call takes the first one's formatted text as its existing file, so Outfits is
    // added beside Skins. Passing nullopt again would start a new document and lose the skins.
    placed = PlaceInDocument(SheetTableKind::Outfits, FormatTableJson(placed.doc),
                             throughTheSheet(SheetTableKind::Outfits, doc));
    ASSERT_TRUE(placed.ok());
    EXPECT_EQ(FormatTableJson(placed.doc), original);
}

TEST(SheetRoundTrip, AwkwardValuesComeBack) {
    GamePlayConfigs modes;
    GamePlayConfig a;
    a.modeName = ModeName::Game14;
    // Leading and trailing spaces are part of the value: a cell reader that trims would fail here.
    // The negative badge count below checks the sign in the same way.
    a.gameName = "  spaced  ";
    a.nameTagColor = {0.502f, 0.0f, 1.0f, 0.251f}; // a colour with alpha
    a.isReady = true;
    a.requireBadge = -7;
    GamePlayConfig b; // all defaults: empty texts, white colours
    b.modeName = ModeName::NightKilling;
    modes.Items = {a, b};
    const eng::Json list = throughTheSheet(SheetTableKind::Modes, modes.ToJson());
    // The bare list is wrapped under "Items" again so the typed reader accepts it. Comparing rows
    // as structs leaves the JSON spelling of default fields out of the question.
    EXPECT_EQ(GamePlayConfigs::FromJson({{"Items", list}})->Items, modes.Items);

    Data::SkinConfigs skins = Data::SkinConfigs::BuiltIn();
    // A skin row carries its outfits as two path lists, and the import derives outfitConfigs from
    // them. The expected rows need the three fields filled consistently, or the final comparison
    // would fail on the lists alone.
    for (Data::SkinConfig& s : skins.Skins) { // the sheet's form: outfitConfigs from the two lists
        for (const Data::SkinOutfit& o : s.outfitConfigs) {
            s.outfitTexture.push_back(o.outfitTexture);
            s.outfitAvatar.push_back(o.outfitAvatar);
        }
    }
    // Two paths in one cell, one per line. The pairs below follow position: t/0 with a/0, t/1 with
    // a/1.
    skins.Skins[0].outfitTexture = {"t/0", "t/1"};
    skins.Skins[0].outfitAvatar = {"a/0", "a/1"};
    skins.Skins[0].outfitConfigs = {{"t/0", "a/0"}, {"t/1", "a/1"}};
    skins.Skins[0].speed = 4.85f;
    // Empty lists export as empty cells, which have to come back as empty lists and not as lists
    // of one empty path.
    skins.Skins[1].outfitTexture.clear();
    skins.Skins[1].outfitAvatar.clear();
    skins.Skins[1].outfitConfigs.clear();
    skins.Skins[1].unlockType = UnlockType::Cash;
    // The largest 32-bit signed value, so a detour through a float or a narrower type would show.
    skins.Skins[1].price = 2147483647;
    const eng::Json skinList = throughTheSheet(SheetTableKind::Skins, skins.ToJson());
    // The skins tab yields only the Skins list, so Outfits is supplied from the source document to
    // make a complete one.
    EXPECT_EQ(
        Data::SkinConfigs::FromJson({{"Skins", skinList}, {"Outfits", skins.ToJson()["Outfits"]}})->Skins,
        skins.Skins);
}

// The export refuses a title such as "Tug, War", so the import restores the comma of this one
// title. The match is on the exact whole text: the plural in the second row and the lower-case
// spelling in the third stay as typed.
TEST(SheetModes, RedGreenLightGetsItsComma) {
    const SheetImport r = ImportSheet(SheetTableKind::Modes, "modeName,gameName\r\n\r\n0,Red Green Light\r\n"
                                                             "1,Red Green Lights\r\n2,red green light\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.list.size(), 3u);
    EXPECT_EQ(r.list[0]["gameName"], "Red, Green Light");
    EXPECT_EQ(r.list[1]["gameName"], "Red Green Lights");
    EXPECT_EQ(r.list[2]["gameName"], "red green light");
}

// Columns are found by header name, so their order in the sheet is free, and a mode may be given
// by name (NightKilling is 14) or by number. The produced object still starts with modeName
// although requireBadge is the first column.
TEST(SheetModes, RowsKeepSheetOrderAndFieldOrder) {
    const SheetImport r =
        ImportSheet(SheetTableKind::Modes, "requireBadge,modeName,isReady\r\n\r\n5,NightKilling,TRUE\r\n"
                                           "0,GlassBridge,FALSE\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.list[0]["modeName"], 14);
    EXPECT_EQ(r.list[0]["requireBadge"], 5);
    EXPECT_EQ(r.list[1]["modeName"], 1);
    EXPECT_EQ(r.list[0].begin().key(), "modeName");
}

// Row 13 is dropped for its empty bodyTemplate even though it has outfits, so index 1 of the
// result is skin 14. That row has a body but no outfits and is kept with an empty outfitConfigs.
TEST(SheetSkins, RowsWithoutBodyDroppedAndOutfitsPaired) {
    const SheetImport r =
        ImportSheet(SheetTableKind::Skins, "id,bodyTemplate,outfitTexture,outfitAvatar\r\n\r\n"
                                           "12,Characters/Skin_12,\"T0\nT1\",\"A0\nA1\"\r\n"
                                           "13,,\"T0\",\"A0\"\r\n"
                                           "14,Characters/Skin_14,,\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.list.size(), 2u);
    EXPECT_EQ(r.list[0]["id"], 12);
    EXPECT_EQ(r.list[0]["outfitConfigs"], parsed(R"([{"outfitTexture": "T0", "outfitAvatar": "A0"},
                                                     {"outfitTexture": "T1", "outfitAvatar": "A1"}])"));
    EXPECT_EQ(r.list[1]["id"], 14);
    EXPECT_TRUE(r.list[1]["outfitConfigs"].empty());
}

TEST(SheetSkins, UnpairedOutfitListsStopTheImport) {
    const SheetImport r =
        ImportSheet(SheetTableKind::Skins, "id,bodyTemplate,outfitTexture,outfitAvatar\r\n\r\n"
                                           "12,B,\"T0\nT1\",A0\r\n");
    EXPECT_FALSE(r.ok());
    // Rows count from 1 with the header as row 1 and the notes row as row 2, which makes the first
    // data row 3. Two textures against one avatar leave T1 without a partner, so the import stops
    // instead of cutting the longer list.
    EXPECT_EQ(r.error,
              "row 3 (skin 12): outfitTexture has 2 lines and outfitAvatar 1; they pair up line by line");
}

// A gap among the bot skins is only logged: the import still succeeds. With 12 and 13 present, 14
// is named and 13 is not.
TEST(SheetSkins, MissingBotSkinsAreReported) {
    LogCapture log;
    const SheetImport r = ImportSheet(SheetTableKind::Skins, "id,bodyTemplate\r\n\r\n12,B\r\n13,B\r\n");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(log.contains("no skin 14")) << log.all();
    EXPECT_FALSE(log.contains("no skin 13"));
}

struct RefusedImport {
    std::string name;
    SheetTableKind kind;
    std::string csv;
    std::string message; // part of the error
    // Makes the test framework print the case name instead of a dump of the struct's bytes.
    friend void PrintTo(const RefusedImport& c, std::ostream* os) { *os << c.name; }
};

class RefusedImports : public testing::TestWithParam<RefusedImport> {};

TEST_P(RefusedImports, GiveNoList) {
    const SheetImport r = ImportSheet(GetParam().kind, GetParam().csv);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
    // A null list, not a shortened one: rows read before the error cannot be mistaken for a
    // result.
    EXPECT_TRUE(r.list.is_null());
}

// An empty text and a web page both fail on the missing key column. "NoDataRows" ends after the
// notes row, while "OnlyRowsWithoutBody" does have a data row that is then dropped, hence the
// different message.
INSTANTIATE_TEST_SUITE_P(
    Sheets, RefusedImports,
    testing::Values(
        RefusedImport{"EmptyDownload", SheetTableKind::Modes, "", "no \"modeName\" column"},
        RefusedImport{"SignInPage", SheetTableKind::Skins, "<html><body>Sign in</body></html>",
                      "no \"id\" column"},
        RefusedImport{"NoDataRows", SheetTableKind::Outfits, "id,icon,name\r\nnotes\r\n", "no data rows"},
        RefusedImport{"OnlyRowsWithoutBody", SheetTableKind::Skins, "id,bodyTemplate\r\n\r\n1,\r\n",
                      "no skin row"},
        RefusedImport{"BadCell", SheetTableKind::Modes, "modeName,requireBadge\r\n\r\nGlassBridge,lots\r\n",
                      "row 3, column B \"requireBadge\": \"lots\" is not a whole number"}),
    CaseName{});

TEST(SheetImport, ByteOrderMarkIsIgnored) {
    // Left in place, the three mark bytes would become part of the first header and "id" would not
    // be found. The last hex escape ends before the "i" because that is no hex digit; a header
    // starting with a to f would need a split literal.
    const SheetImport r = ImportSheet(SheetTableKind::Outfits, "\xEF\xBB\xBFid,name\r\n\r\n0,Classic\r\n");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.list[0]["name"], "Classic");
}

struct RefusedExport {
    std::string name;
    SheetTableKind kind;
    std::string json;
    std::string message;
    friend void PrintTo(const RefusedExport& c, std::ostream* os) { *os << c.name; }
};

class RefusedExports : public testing::TestWithParam<RefusedExport> {};

TEST_P(RefusedExports, GiveNoCsv) {
    const SheetExport r = ExportSheet(GetParam().kind, parsed(GetParam().json));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
    EXPECT_TRUE(r.csv.empty());
}

// Messages use the sheet position the row would have had: the first item is row 3, below header
// and notes. Column letters follow the table's full column set, so "name" is C even where the JSON
// gives only id and name. A top-level array is reported like a missing list.
INSTANTIATE_TEST_SUITE_P(
    Tables, RefusedExports,
    testing::Values(
        RefusedExport{"CommaInATitle", SheetTableKind::Modes,
                      R"({"Items": [{"modeName": 4, "gameName": "Tug, War"}]})",
                      "row 3, column B \"gameName\": \"Tug, War\" holds a comma"},
        RefusedExport{"QuoteInAName", SheetTableKind::Outfits,
                      R"({"Outfits": [{"id": 0, "name": "The \"Best\""}]})", "column C \"name\""},
        RefusedExport{
            "EmptyLineInAPathList", SheetTableKind::Skins,
            R"({"Skins": [{"id": 1, "bodyTemplate": "B", "outfitTexture": ["a", ""]}], "Outfits": [{"id": 0}]})",
            "column J \"outfitTexture\": the value has no form"},
        RefusedExport{"ModeTheGameDoesNotKnow", SheetTableKind::Modes, R"({"Items": [{"modeName": 99}]})",
                      "column A \"modeName\": the value has no form"},
        RefusedExport{"NoRows", SheetTableKind::Outfits, R"({"Skins": [{"id": 1}], "Outfits": []})",
                      "no \"Outfits\" rows"},
        RefusedExport{"NotATable", SheetTableKind::Modes, R"([1, 2])", "no \"Items\" rows"}),
    CaseName{});

TEST(SheetDocument, KeepsTheOtherListAndKeyOrder) {
    const std::string existing =
        R"({"Skins": [{"id": 3}], "Extra": true, "Outfits": [{"id": 0, "name": "Old"}]})";
    const SheetDocument d = PlaceInDocument(SheetTableKind::Outfits, existing, parsed(R"([{"id": 1}])"));
    ASSERT_TRUE(d.ok());
    // The Outfits list is replaced whole, not merged: the old row and its name are gone. Skins and
    // Extra keep their values and places.
    EXPECT_EQ(d.doc.dump(), R"({"Skins":[{"id":3}],"Extra":true,"Outfits":[{"id":1}]})");
}

TEST(SheetDocument, BrokenFileIsNotOverwritten) {
    // One text is cut off and does not parse; the other is valid JSON but not an object. Unlike a
    // file that does not exist, neither may be treated as an empty start.
    for (const std::string existing : {"{\"Items\": [", "[1, 2]"}) {
        const SheetDocument d = PlaceInDocument(SheetTableKind::Modes, existing, eng::Json::array());
        EXPECT_FALSE(d.ok()) << existing;
        EXPECT_NE(d.error.find("fix or remove it first"), std::string::npos);
    }
}

TEST(TableJson, ShortestFloatsOnlyForSinglePrecisionValues) {
    // 5.6f widened to double prints as 5.599999904632568, so it is shortened to the decimal that
    // gives the same float. The double 0.1 does not survive a trip through float and is left
    // alone, as is the integer.
    eng::Json j = {{"speed", static_cast<double>(5.6f)}, {"exact", 0.1}, {"n", 3}};
    TidyFloats(j);
    EXPECT_EQ(j.dump(), R"({"speed":5.6,"exact":0.1,"n":3})");
}

} // namespace
