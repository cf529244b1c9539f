/*
 * Covers the path from spreadsheet text to the table of names: FromCsv skips the header, turns
 * each usable row into a UserName, and builds one flat list of names that the home row leads. Load
 * and LoadFile add the file reading and report a status, falling back to built-in names when there
 * is nothing to use. Rows that cannot be used are dropped and the rest are kept; the log is
 * checked for the row and the reason.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/log_capture.h"
#include "data/tables/user_name.h"

namespace {

// The header takes two rows, so the first data row is row 3 of the file.
const std::string kHeader = "Id,FlagName,NameList,Flag\r\nID,Country,Names,Flag picture\r\n";

// n data rows "i,Country i,Ai;Bi,F i" (row i's names are "A<i>" and "B<i>").
std::string rows(int n) {
    std::string s = kHeader;
    for (int i = 0; i < n; ++i)
        s += fmt::format("{0},Country {0},A{0};B{0},F{0}\r\n", i);
    return s;
}

TEST(NameTable, HomeRowLeadsTheNameListAndIsNotRepeated) {
    // The row at index 12 leads, so at least 13 rows are needed to see it move. Its two names come
    // first, then the others from row 0 on; 14 rows of two names give 28, which shows that A12 and
    // B12 were moved and not copied.
    const NameTable t = NameTable::FromCsv(rows(14));
    ASSERT_EQ(t.userNames.size(), 14u);
    EXPECT_EQ(t.homeNameCount, 2u);
    ASSERT_EQ(t.names.size(), 28u);
    EXPECT_EQ(t.names[0], "A12");
    EXPECT_EQ(t.names[1], "B12");
    EXPECT_EQ(t.names[2], "A0");
    EXPECT_EQ(t.names.back(), "B13");
    EXPECT_EQ(std::count(t.names.begin(), t.names.end(), "A12"), 1);
}

TEST(NameTable, ReadsColumnsInOrder) {
    // The quoted country keeps its comma, and the fifth cell, "extra", has no column and is
    // ignored.
    const NameTable t =
        NameTable::FromCsv(kHeader + "7,\"Korea, Republic of\",\" Minjun; ;Jiho;\",UI/Flags/KR,extra\n");
    ASSERT_EQ(t.userNames.size(), 1u);
    const UserName& r = t.userNames[0];
    EXPECT_EQ(r.Id, 7);
    EXPECT_EQ(r.FlagName, "Korea, Republic of");
    EXPECT_EQ(r.NameList, (std::vector<std::string>{"Minjun", "Jiho"})); // trimmed, empty parts dropped
    EXPECT_EQ(r.Flag, "UI/Flags/KR");
}

TEST(NameTable, ShortAndBadRows) {
    LogCapture log;
    // Logged row numbers count from the top of the file, with both header rows and blank rows
    // included: France is row 3, Spain 4, Italy 7 and Japan 8.
    const std::string text = kHeader + "0,France,Louis;Hugo\n" // no Flag cell: padded with ""
                                       "1,Spain\n"             // no names: skipped
                                       "\n"                    // blank: skipped silently
                                       ",,,\n"                 // blank cells: skipped silently
                                       "x2,Italy,Giulia,F\n"   // Id not a number: 0
                                       "3,Japan,;;,F\n"        // only empty names: skipped
                                       "4,Egypt,Omar,F";       // last line without line end
    const NameTable t = NameTable::FromCsv(text);
    ASSERT_EQ(t.userNames.size(), 3u);
    EXPECT_EQ(t.userNames[0].FlagName, "France");
    EXPECT_EQ(t.userNames[0].Flag, "");
    EXPECT_EQ(t.userNames[1].FlagName, "Italy");
    EXPECT_EQ(t.userNames[1].Id, 0);
    EXPECT_EQ(t.userNames[2].FlagName, "Egypt");
    EXPECT_TRUE(log.contains("row 3: no Flag cell")) << log.all();
    EXPECT_TRUE(log.contains("row 4: no names")) << log.all();
    EXPECT_TRUE(log.contains("row 7: Id \"x2\"")) << log.all();
    EXPECT_TRUE(log.contains("row 8: no names")) << log.all();
}

TEST(NameTable, FewerThanThirteenRowsLetTheFirstRowLead) {
    LogCapture log;
    // With three rows there is no index 12, so row 0 leads and the names simply stay in file
    // order.
    const NameTable t = NameTable::FromCsv(rows(3));
    EXPECT_EQ(t.homeNameCount, 2u);
    EXPECT_EQ(t.names, (std::vector<std::string>{"A0", "B0", "A1", "B1", "A2", "B2"}));
    EXPECT_TRUE(log.contains("fewer than 13")) << log.all();
}

TEST(NameTable, MissingOrEmptyFileGivesBuiltInNames) {
    LogCapture log;
    // Starts at a value the call must not leave in place, so the check proves that the status was
    // written.
    TableStatus status = TableStatus::Loaded;
    const NameTable missing = NameTable::Load("/nonexistent", &status);
    EXPECT_EQ(status, TableStatus::Missing);
    EXPECT_EQ(missing.userNames, NameTable::BuiltIn().userNames);
    EXPECT_GT(missing.homeNameCount, 0u);
    EXPECT_TRUE(log.contains("cannot be read")) << log.all();

    // A file that can be read but has no data rows is Broken, not Missing, and still gives names.
    const std::string path = testing::TempDir() + "headers_only.csv";
    ASSERT_TRUE(eng::writeFileAtomic(path, kHeader));
    const NameTable empty = NameTable::LoadFile(path, &status);
    EXPECT_EQ(status, TableStatus::Broken);
    EXPECT_FALSE(empty.names.empty());
}

TEST(NameTable, ShippedSpreadsheet) {
    TableStatus status = TableStatus::Missing;
    const NameTable t = NameTable::Load(QUORREL_SOURCE_DIR "/assets", &status);
    ASSERT_EQ(status, TableStatus::Loaded);
    ASSERT_GE(t.userNames.size(), 14u);
    // A set drops repeats, so its size matches the row count only if each country appears once.
    std::set<std::string> countries;
    for (const UserName& r : t.userNames) {
        EXPECT_GE(r.NameList.size(), 10u) << r.FlagName;
        EXPECT_FALSE(r.Flag.empty()) << r.FlagName;
        countries.insert(r.FlagName);
    }
    EXPECT_EQ(countries.size(), t.userNames.size());
    // Ties the leading names to the row at kHomeRow, so adding or removing spreadsheet rows above
    // it changes who leads.
    EXPECT_EQ(t.homeNameCount, t.userNames[NameTable::kHomeRow].NameList.size());
}

TEST(NameTable, JsonRoundTrip) {
    const UserName row{.Id = 3, .FlagName = "Peru", .NameList = {"Ana", "Luis"}, .Flag = "UI/Flags/PE"};
    // Comparing the dumped text also fixes the order of the keys, which comparing parsed values
    // would not.
    EXPECT_EQ(ToJson(row).dump(),
              R"({"Id":3,"FlagName":"Peru","NameList":["Ana","Luis"],"Flag":"UI/Flags/PE"})");
    EXPECT_EQ(UserNameFromJson(ToJson(row)), row);
}

} // namespace
