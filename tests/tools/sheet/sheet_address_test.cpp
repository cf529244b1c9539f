// The sheet's addresses: every part from the command line is checked before use.
#include "tools/sheet/sheet_address.h"

#include <gtest/gtest.h>

#include "data/case_name.h"

namespace {

// Holds an underscore and a hyphen besides letters and digits, so the accepted case covers these
// too. The refused keys below are cut from it.
const std::string kKey = "1AbCdEfGhIjKlMnOpQrStUvWxYz_0123456789-abcde"; // 44 characters

// Shared by the three suites below, which differ only in the check they call.
struct PartCase {
    std::string name;
    std::string text;
    bool accepted;
    friend void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }
};

class Hosts : public testing::TestWithParam<PartCase> {};
// The checks return something that tests false when the text is fine, hence the negation before
// comparing with accepted.
TEST_P(Hosts, AreCheckedStrictly) {
    EXPECT_EQ(!SheetAddress::CheckHost(GetParam().text), GetParam().accepted) << GetParam().text;
}
// Only a scheme, a name and an optional port may pass, plus a single slash at the end; any path,
// query, fragment or user part is refused. 65536 is one above the highest port number. The line
// break case matters because the text after it would otherwise read as a header line of its own.
INSTANTIATE_TEST_SUITE_P(Sheet, Hosts,
                         testing::Values(PartCase{"Https", "https://docs.google.com", true},
                                         PartCase{"HttpWithPort", "http://127.0.0.1:8080", true},
                                         PartCase{"TrailingSlash", "https://docs.google.com/", true},
                                         PartCase{"Path", "https://docs.google.com/evil", false},
                                         PartCase{"Query", "https://docs.google.com?x=1", false},
                                         PartCase{"Fragment", "https://docs.google.com#x", false},
                                         PartCase{"UserPart", "https://me@docs.google.com", false},
                                         PartCase{"File", "file:///etc/passwd", false},
                                         PartCase{"Ftp", "ftp://docs.google.com", false},
                                         PartCase{"NoScheme", "docs.google.com", false},
                                         PartCase{"UpperScheme", "HTTPS://x.com", false},
                                         PartCase{"NoName", "https://", false},
                                         PartCase{"EmptyPort", "https://x.com:", false},
                                         PartCase{"PortTooHigh", "https://x.com:65536", false},
                                         PartCase{"Space", "https://x.com /", false},
                                         PartCase{"LineBreak", "https://x.com\r\nHost: y", false}),
                         CaseName{});

class DocumentKeys : public testing::TestWithParam<PartCase> {};
TEST_P(DocumentKeys, AreFortyFourSafeCharacters) {
    EXPECT_EQ(!SheetAddress::CheckDocument(GetParam().text), GetParam().accepted) << GetParam().text;
}
// The last three cases keep the length at 44, for example 40 characters plus "&gid", so only the
// character itself can be the reason for refusal. Short has 43 characters and Long has 45.
INSTANTIATE_TEST_SUITE_P(Sheet, DocumentKeys,
                         testing::Values(PartCase{"Good", kKey, true},
                                         PartCase{"Short", kKey.substr(1), false},
                                         PartCase{"Long", kKey + "x", false},
                                         PartCase{"Ampersand", kKey.substr(0, 40) + "&gid", false},
                                         PartCase{"Slash", kKey.substr(0, 43) + "/", false},
                                         PartCase{"Percent", kKey.substr(0, 41) + "%2F", false}),
                         CaseName{});

class TabIds : public testing::TestWithParam<PartCase> {};
TEST_P(TabIds, AreDecimal) {
    EXPECT_EQ(!SheetAddress::CheckTab(GetParam().text), GetParam().accepted);
}
// The highest 32-bit signed value must pass, while 13 digits are too many. "1&gid=2" would add a
// second parameter to the address if it were let through.
INSTANTIATE_TEST_SUITE_P(Sheet, TabIds,
                         testing::Values(PartCase{"Zero", "0", true}, PartCase{"Big", "2147483647", true},
                                         PartCase{"Empty", "", false}, PartCase{"Negative", "-1", false},
                                         PartCase{"Letters", "12a", false},
                                         PartCase{"Injected", "1&gid=2", false},
                                         PartCase{"TooLong", "1234567890123", false}),
                         CaseName{});

TEST(SheetAddress, ExportAndEditAddresses) {
    // The host ends in a slash on purpose: the addresses expected below have just one slash after
    // the name.
    const SheetAddress::Address a{"https://docs.google.com/", kKey, "42"};
    // The whole address is checked before it is used, and no complaint means that all three parts
    // passed.
    ASSERT_FALSE(SheetAddress::Check(a));
    // The key appears twice in the export address, as key and as id, and the tab goes last as gid.
    EXPECT_EQ(SheetAddress::ExportUrl(a), "https://docs.google.com/spreadsheet/ccc?key=" + kKey +
                                              "&usp=sharing&output=csv&id=" + kKey + "&gid=42");
    EXPECT_EQ(SheetAddress::EditUrl(a), "https://docs.google.com/spreadsheets/d/" + kKey + "/edit#gid=42");
}

} // namespace
