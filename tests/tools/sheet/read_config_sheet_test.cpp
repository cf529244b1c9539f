// The sheet's CSV split: records, then cells, then the padded grid.
#include "tools/sheet/read_config_sheet.h"

#include <gtest/gtest.h>

#include "data/case_name.h"

using namespace ReadConfigSheet;
using Strings = std::vector<std::string>;

struct SplitCase {
    std::string name;
    std::string text;
    Strings expected;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SmartSplitCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SmartSplitCases, YieldsTheRecords) {
    EXPECT_EQ(SmartSplit(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SmartSplitCases,
    testing::Values(
        SplitCase{"CrLfEndsARecordAndItsLineFeedIsNotKept", "a,b\r\nc,d", {"a,b", "c,d"}},
        SplitCase{"BareCarriageReturnEndsARecord", "a\rb", {"a", "b"}},
        SplitCase{"BareLineFeedEndsARecord", "a\nb\n", {"a", "b", ""}},
        SplitCase{"TextAfterTheLastLineEndIsTheLastRecordEvenEmpty", "a\r\n", {"a", ""}},
        SplitCase{"EmptyTextIsOneEmptyRecord", "", {""}}, SplitCase{"QuotesAreDropped", "\"a\",b", {"a,b"}},
        SplitCase{"DoubledQuoteInsideQuotesKeepsOne", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
        SplitCase{"LineEndsInsideQuotesAreKept", "\"3\n5\r\n8\",x\r\ny", {"3\n5\r\n8,x", "y"}},
        SplitCase{"CommaInsideQuotesStaysAPlainComma", "\"Red, Green Light\",1", {"Red, Green Light,1"}},
        SplitCase{"DoubledQuoteOutsideQuotesEntersAndLeaves", "a\"\"b", {"ab"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "\"abc\r\ndef", {"abc\r\ndef"}}),
    CaseName{});

class SplitCsvLineCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLineCases, YieldsTheCells) {
    EXPECT_EQ(SplitCsvLine(GetParam().text), GetParam().expected);
}

// Expected cells are those of the importer's regular expression (checked against a
// backtracking regex engine), including its quirks at line ends and stray quotes.
INSTANTIATE_TEST_SUITE_P(
    Cells, SplitCsvLineCases,
    testing::Values(SplitCase{"PlainCells", "a,b,c", {"a", "b", "c"}},
                    SplitCase{"EmptyCellBeforeAComma", "a,,b", {"a", "", "b"}},
                    SplitCase{"LeadingEmptyCell", ",a", {"", "a"}},
                    SplitCase{"TrailingCommaAddsNoCell", "a,", {"a"}},
                    SplitCase{"TwoTrailingCommasAddOneEmptyCell", "a,,", {"a", ""}},
                    SplitCase{"OnlyCommas", ",,,", {"", "", ""}}, SplitCase{"EmptyLineHasNoCells", "", {}},
                    SplitCase{"SpacesAreKept", " a , b ", {" a ", " b "}},
                    SplitCase{"QuotedCellKeepsItsComma", "\"x,y\",z", {"x,y", "z"}},
                    SplitCase{"QuotedCellKeepsDoubledQuotes", "\"a\"\"b\",c", {"a\"\"b", "c"}},
                    SplitCase{"QuotedCellBacksOffToTheLastDoubledQuote", "\"a\"\"", {"a", "\""}},
                    SplitCase{"TwoQuotesAloneArePlainText", "\"\"", {"\"\""}},
                    SplitCase{"QuoteInsideACellIsPlainText", "say \"hi\",x", {"say \"hi\"", "x"}},
                    SplitCase{"UnclosedQuoteIsPlainText", "\"ab,c", {"\"ab", "c"}},
                    SplitCase{"QuotedCellEndsAtItsClosingQuote", "\"a\"b,c", {"a", "b", "c"}}),
    CaseName{});

TEST(SplitCsvGrid, RowsKeepTheirOwnWidth) {
    const SheetTable t = SplitCsvGrid("id,name,price\r\nnotes\r\n1,Sky\r\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].size(), 3u);
    EXPECT_EQ(t[2], (SheetRow{"1", "Sky"}));
    EXPECT_TRUE(t[3].empty());
    // One long row and many short ones hold only the cells the text has (found by the
    // fuzzer: padded, 6 KB of text became 9 million cells).
    const SheetTable wide = SplitCsvGrid(std::string(3000, ',') + "x" + std::string(3000, '\n'));
    size_t cells = 0;
    for (const SheetRow& row : wide)
        cells += row.size();
    EXPECT_EQ(cells, 3001u);
}

TEST(SplitCsvGrid, KeepsMultiLineCellsAndUndoublesQuotes) {
    // The sheet writes a quote inside a quoted cell as """; after the record step one
    // doubled quote is left, which the grid step turns back into one.
    const SheetTable t = SplitCsvGrid("a,b\r\nn\r\n\"3\n5\n8\",\"x\"\"\"\"y\"\r\n");
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[2][0], "3\n5\n8");
    EXPECT_EQ(t[2][1], "x\"y");
}

TEST(SplitCsvGrid, CommaInsideAQuotedCellStillSplitsIt) {
    // The reason the sheet holds "Red Green Light" without its comma.
    const SheetTable t = SplitCsvGrid("modeName,gameName,sceneName\r\n\r\n0,\"Red, Green Light\",Scene");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2], (SheetRow{"0", "Red", " Green Light", "Scene"}));
}
