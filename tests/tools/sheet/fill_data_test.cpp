// Filling records from sheet rows by header name, on a record with every kind of field.
#include "tools/sheet/sheet_fields.h"

#include <gtest/gtest.h>

#include "data/case_name.h"
#include "data/log_capture.h"

namespace {

// Most defaults differ from zero or empty, so a field left alone can be told from one that was
// overwritten with nothing. For example, an empty count cell must leave 42, not 0.
struct Sample {
    std::string name = "unset";
    int32_t count = 42;
    float speed = 1.5f;
    bool shown = true;
    eng::Color tint = {0.5f, 0.5f, 0.5f, 0.5f};
    ModeName mode = ModeName::TugOfWar;
    UnlockType unlock = UnlockType::Ads;
    std::vector<int32_t> steps = {9};
    std::vector<float> weights;
    std::vector<std::string> paths;

    bool operator==(const Sample&) const = default;
};

// The table is built once and returned by reference. Each entry ties a header name to a member,
// and a field missing here could not be filled by any sheet.
const std::vector<SheetField<Sample>>& sampleFields() {
    static const std::vector<SheetField<Sample>> fields = {
        sheetField("name", &Sample::name),       sheetField("count", &Sample::count),
        sheetField("speed", &Sample::speed),     sheetField("shown", &Sample::shown),
        sheetField("tint", &Sample::tint),       sheetField("mode", &Sample::mode),
        sheetField("unlock", &Sample::unlock),   sheetField("steps", &Sample::steps),
        sheetField("weights", &Sample::weights), sheetField("paths", &Sample::paths),
    };
    return fields;
}

// Runs the same two steps for every test: text to grid, then grid to records. An empty key means
// that no key column is named.
FillResult<Sample> fillCsv(const std::string& csv, std::string_view key = {}) {
    return FillData(ReadConfigSheet::SplitCsvGrid(csv), sampleFields(), key);
}

// PrintTo makes a failing case show its name instead of a dump of the object's bytes.
struct FillCase {
    std::string name;
    std::string csv; // the first two rows are header and notes
    std::vector<Sample> expected;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

// Starts from the defaults and applies only the given change, so an expected record also states
// that all its other fields stayed untouched.
Sample with(auto change) {
    Sample s;
    change(s);
    return s;
}

class FillCases : public testing::TestWithParam<FillCase> {};

// Compares whole records, so a wrong count, a wrong order or an unexpected change to another field
// fails too.
TEST_P(FillCases, FillsTheRecords) {
    const FillResult<Sample> r = fillCsv(GetParam().csv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.records, GetParam().expected);
}

// Row endings decide some of these results. In EmptyFirstCellEndsTheTable the row ",2" ends the
// table, so "C,3" gives no record. In EmptyAndMissingCellsKeepDefaults the row "B" has fewer cells
// than the header, which counts the same as empty cells.
INSTANTIATE_TEST_SUITE_P(
    Sheets, FillCases,
    testing::Values(FillCase{"HeaderCellEndingInCarriageReturnMatches",
                             "name,\"count\r\"\r\nnotes\r\nA,7\r\n",
                             {with([](Sample& s) { s.name = "A", s.count = 7; })}},
                    FillCase{
                        "IntegerListOnePerLine", "name,steps\r\n\r\nA,\"3\n5\n8\"\r\n", {with([](Sample& s) {
                            // The quoted cell holds three lines, and they replace the default list
                            // {9} rather than being added to it.
                            s.name = "A", s.steps = {3, 5, 8};
                        })}},
                    FillCase{"EmptyFirstCellEndsTheTable",
                             "name,count\r\n\r\nA,1\r\n,2\r\nC,3\r\n",
                             {with([](Sample& s) { s.name = "A", s.count = 1; })}},
                    FillCase{"ColourWithoutHashIsHex",
                             "name,tint\r\n\r\nA,FF0000\r\nB,#00FF0080\r\n",
                             {with([](Sample& s) {
                                  // Six digits leave out the alpha, which then becomes 1.
                                  s.name = "A", s.tint = {1, 0, 0, 1};
                              }),
                              with([](Sample& s) {
                                  // The last pair, 80 in hex, is 128, and 128 / 255 is about
                                  // 0.502.
                                  s.name = "B", s.tint = {0, 1, 0, 0.502f};
                              })}},
                    FillCase{"ColumnNamingNoFieldIsSkipped",
                             "name,colour of the sky,count\r\n\r\nA,blue,5\r\n",
                             {with([](Sample& s) { s.name = "A", s.count = 5; })}},
                    FillCase{"EmptyAndMissingCellsKeepDefaults",
                             "name,count,speed,tint,steps\r\n\r\nA,,\r\nB\r\n",
                             {with([](Sample& s) { s.name = "A"; }), with([](Sample& s) { s.name = "B"; })}},
                    FillCase{"NotesRowIsNotRead",
                             "name,count\r\nwhole number,not a number\r\nA,3\r\n",
                             {with([](Sample& s) { s.name = "A", s.count = 3; })}},
                    FillCase{"ScalarsConvert",
                             "name,count,speed,shown,mode,unlock\r\n\r\nA, -12 "
                             ",5.6,false,GlassBridge,Cash\r\nB,+3,1e1,TRUE,9,0\r\n",
                             {with([](Sample& s) {
                                  // The count cell is " -12 ", so blanks around a number are
                                  // ignored.
                                  s.name = "A", s.count = -12, s.speed = 5.6f, s.shown = false;
                                  s.mode = ModeName::GlassBridge, s.unlock = UnlockType::Cash;
                              }),
                              with([](Sample& s) {
                                  // A leading plus sign, an exponent (1e1 is 10) and upper-case
                                  // TRUE are accepted as well.
                                  s.name = "B", s.count = 3, s.speed = 10.0f, s.shown = true;
                                  // Enum cells may hold the number instead of the name: 9 for the
                                  // mode and 0 for the unlock type.
                                  s.mode = ModeName::MissionShooter, s.unlock = UnlockType::None;
                              })}},
                    FillCase{"TextListKeepsNonEmptyLinesOthersEveryLine",
                             "name,paths,weights\r\n\r\nA,\"a/b\n\nc\n\",\"0.5\n2\"\r\n",
                             {with([](Sample& s) {
                                 // The paths cell has a blank line in the middle and a line end at
                                 // the close; both are dropped, which leaves two entries.
                                 s.name = "A", s.paths = {"a/b", "c"}, s.weights = {0.5f, 2.0f};
                             })}},
                    FillCase{"CarriageReturnsAreRemovedFromCells",
                             "name,steps\r\n\r\n\"x\r\ny\",\"1\r\n2\"\r\n",
                             {with([](Sample& s) {
                                 // Only the carriage return goes: the line feed stays in the text
                                 // cell and still separates the two integers.
                                 s.name = "x\ny", s.steps = {1, 2};
                             })}},
                    FillCase{"LaterColumnOfTheSameNameWins",
                             "name,count,count\r\n\r\nA,1,2\r\n",
                             {with([](Sample& s) { s.name = "A", s.count = 2; })}},
                    FillCase{"HeaderOnlyGivesNoRecords", "name,count\r\n", {}}),
    CaseName{});

// The message is compared in full, so a change to its wording must be made here as well.
struct BadCellCase {
    std::string name;
    std::string header;
    std::string cell; // as written in the CSV
    std::string message;
    friend void PrintTo(const BadCellCase& c, std::ostream* os) { *os << c.name; }
};

class BadCells : public testing::TestWithParam<BadCellCase> {};

TEST_P(BadCells, StopTheFillNamingRowColumnAndText) {
    const BadCellCase& c = GetParam();
    // The header is row 1, the notes row 2 and A row 3, so the bad cell of B is in row 4, column
    // B. A is good and comes first, yet the result must hold no records at all.
    const FillResult<Sample> r = fillCsv("name," + c.header + "\r\n\r\nA,\r\nB," + c.cell + "\r\nC,\r\n");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.error, c.message);
}

// 2147483648 is one more than an int32_t can hold, so it is refused rather than wrapped. A blank
// line is an error in an integer list, unlike in a text list, and the message shows line feeds as
// \n to stay on one line.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadCells,
    testing::Values(
        BadCellCase{"WordForInteger", "count", "ten",
                    "row 4, column B \"count\": \"ten\" is not a whole number"},
        BadCellCase{"IntegerOutOfRange", "count", "2147483648",
                    "row 4, column B \"count\": \"2147483648\" is not a whole number"},
        BadCellCase{"FractionForInteger", "count", "1.5",
                    "row 4, column B \"count\": \"1.5\" is not a whole number"},
        BadCellCase{"WordForNumber", "speed", "abc", "row 4, column B \"speed\": \"abc\" is not a number"},
        BadCellCase{"NotANumber", "speed", "nan", "row 4, column B \"speed\": \"nan\" is not a number"},
        BadCellCase{"YesForBool", "shown", "yes", "row 4, column B \"shown\": \"yes\" is not TRUE or FALSE"},
        BadCellCase{"ShortColour", "tint", "#12345",
                    "row 4, column B \"tint\": \"#12345\" is not a colour RRGGBB or RRGGBBAA"},
        BadCellCase{"ColourName", "tint", "red",
                    "row 4, column B \"tint\": \"red\" is not a colour RRGGBB or RRGGBBAA"},
        BadCellCase{"WrongCaseMode", "mode", "glassBridge",
                    "row 4, column B \"mode\": \"glassBridge\" is not a mode name"},
        BadCellCase{"UnknownModeNumber", "mode", "99", "row 4, column B \"mode\": \"99\" is not a mode name"},
        BadCellCase{"EmptyLineInIntegerList", "steps", "\"3\n\n8\"",
                    "row 4, column B \"steps\": \"3\\n\\n8\" is not a whole number on each line"}),
    CaseName{});

// The header says "nom" while the key asks for "name"; without a key, an unknown column would
// merely be skipped.
TEST(FillData, MissingKeyColumnFails) {
    const FillResult<Sample> r = fillCsv("nom,count\r\n\r\nA,1\r\n", "name");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("no \"name\" column"), std::string::npos) << r.error;
}

TEST(FillData, ReportsRowsLeftAfterAnEmptyFirstCell) {
    // Must exist before the fill, or the message would be logged with nothing capturing it.
    LogCapture log;
    const FillResult<Sample> r = fillCsv("name\r\n\r\nA\r\n\r\nB\r\nC\r\n");
    ASSERT_TRUE(r.ok());
    // A is the only record; B and C after the blank row are the two reported rows, and the empty
    // row at the end is not counted.
    EXPECT_EQ(r.records.size(), 1u);
    EXPECT_TRUE(log.contains("2 later rows")) << log.all();
}

// These are grid indexes from 0, so A after the header and notes is 2. Error messages count from 1
// and would call the same row 3.
TEST(FillData, RecordsKeepTheirSheetRow) {
    const FillResult<Sample> r = fillCsv("name\r\n\r\nA\r\nB\r\n");
    EXPECT_EQ(r.sheetRows, (std::vector<size_t>{2, 3}));
}

// There is no zero digit in this numbering: 26 single letters and 676 pairs take indexes 0 to 701,
// so 702 is the first with three letters.
TEST(SheetCells, ColumnLetters) {
    EXPECT_EQ(SheetCells::ColumnLetters(0), "A");
    EXPECT_EQ(SheetCells::ColumnLetters(25), "Z");
    EXPECT_EQ(SheetCells::ColumnLetters(26), "AA");
    EXPECT_EQ(SheetCells::ColumnLetters(701), "ZZ");
    EXPECT_EQ(SheetCells::ColumnLetters(702), "AAA");
}

TEST(SheetCells, EveryByteSurvivesAColourRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        // The channels mostly differ, so swapped ones would show: 10 gives 0AF5050A. Only 255
        // gives an opaque colour, FF007FFF, which comes back as #FF007F.
        const std::string hex = fmt::format("{:02X}{:02X}{:02X}{:02X}", b, 255 - b, b / 2, b);
        eng::Color c;
        ASSERT_TRUE(SheetCells::ReadCell(hex, c)) << hex;
        // An opaque colour is written without its alpha.
        EXPECT_EQ(SheetCells::WriteCell(c), "#" + (b == 255 ? hex.substr(0, 6) : hex));
    }
}

} // namespace
