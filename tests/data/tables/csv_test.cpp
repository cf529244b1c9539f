/*
 * Feeds small texts to ReadCsv and compares the rows of cells it returns, along with the flag for
 * a quote that is never closed. The table of cases covers well-formed input and odd but accepted
 * input, so one parameterized test expects the flag to stay false for them all; the unclosed quote
 * and the other separator have tests of their own.
 */
#include <gtest/gtest.h>

#include "data/case_name.h"
#include "data/tables/csv.h"

namespace {

struct CsvCase {
    const char* name;
    std::string_view text;
    std::vector<CsvRow> rows;

    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }
};

// A line end closes a row but does not open another, so "a,b\n" is one row. A blank line still
// counts as a row with one empty cell, while empty text has no rows at all.
const CsvCase kCases[] = {
    {"one row, no line end", "a,b,c", {{"a", "b", "c"}}},
    {"LF line end at the end", "a,b\n", {{"a", "b"}}},
    {"CRLF rows", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
    {"CR alone ends a row", "a\rb", {{"a"}, {"b"}}},
    {"separator inside quotes", "\"a,b\",c", {{"a,b", "c"}}},
    {"doubled quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
    {"line breaks inside quotes", "\"l1\r\nl2\nl3\",x\n", {{"l1\r\nl2\nl3", "x"}}},
    {"empty cells", ",,\n", {{"", "", ""}}},
    {"empty quoted cell", "\"\",x", {{"", "x"}}},
    {"short row keeps its width", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
    {"blank line in the middle", "a\n\nb", {{"a"}, {""}, {"b"}}},
    {"quote inside an unquoted cell is text", "ab\"c,d", {{"ab\"c", "d"}}},
    {"text after a closing quote is kept", "\"ab\"c,d", {{"abc", "d"}}},
    {"byte-order mark dropped", "\xEF\xBB\xBFId,Name\r\n", {{"Id", "Name"}}},
    {"quoted last cell without line end", "x,\"y;z\"", {{"x", "y;z"}}},
    {"empty text", "", {}},
    {"only a line end", "\r\n", {{""}}},
};

class CsvCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvCases, ReadsRows) {
    const CsvTable t = ReadCsv(GetParam().text);
    EXPECT_EQ(t.rows, GetParam().rows);
    EXPECT_FALSE(t.unterminatedQuote);
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvCases, testing::ValuesIn(kCases), CaseName());

TEST(Csv, UnclosedQuoteRunsToTheEndAndIsReported) {
    // Inside the open quote the line break is plain text, so both lines end up in the second cell
    // of a single row.
    const CsvTable t = ReadCsv("a,\"open\nstill open");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0], (CsvRow{"a", "open\nstill open"}));
    EXPECT_TRUE(t.unterminatedQuote);
}

TEST(Csv, OtherSeparator) {
    EXPECT_EQ(ReadCsv("a;\"b;c\";d", ';').rows, (std::vector<CsvRow>{{"a", "b;c", "d"}}));
}

} // namespace
