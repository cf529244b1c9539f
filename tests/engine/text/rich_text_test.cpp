/*
 * Parses colour markup into one coloured code point per character and compares the outcome with a
 * compact text form, in which each bracket holds a colour and its run of characters. Markup that
 * does not parse has to come through as plain text, so the tables hold many near misses. Deep
 * nesting and repeatable random bytes check that the parser always finishes, and a last table
 * covers the UTF-8 decoder by itself.
 */
#include <gtest/gtest.h>

#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

using namespace eng;

namespace {

// Runs of one colour as "text|#RRGGBBAA" joined by spaces-free separators, for tables.
std::string runs(std::string_view markup) {
    std::vector<RichChar> chars;
    // The base colour is opaque white, so text outside a tag shows up as FFFFFFFF in the tables.
    parseRichText(markup, Color{1, 1, 1, 1}, true, chars);
    std::string out;
    auto hex = [](const Color& c) {
        // Adding a half rounds to the nearest byte, so a value stored as 128 / 255 prints as 80
        // and not 7F through a float error.
        auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
        return std::string(buf);
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        // A new bracket opens where the colour differs from the previous character's. Testing for
        // index 0 first keeps the comparison from reading before the start.
        if (i == 0 || !(chars[i].color == chars[i - 1].color))
            out += (i ? "]" : "") + std::string("[") + hex(chars[i].color) + ":";
        appendUtf8(out, chars[i].cp);
    }
    // Without characters no bracket was opened, so empty markup gives an empty string.
    if (!chars.empty()) out += "]";
    return out;
}

struct Case {
    const char* markup;
    const char* expected;
};

} // namespace

TEST(RichText, ParsesColourTagsAndLeavesEverythingElseAsText) {
    // A tag counts only when it is complete and its colour is valid. If the opening tag is
    // refused, its closing tag has nothing to close and stays as text too. Six hex digits are
    // opaque, while eight carry their own alpha.
    const Case cases[] = {
        {"plain", "[FFFFFFFF:plain]"},
        {"<color=red>hot</color> cold", "[FF0000FF:hot][FFFFFFFF: cold]"},
        {"Collect <color=yellow>6</color> more", "[FFFFFFFF:Collect ][FFFF00FF:6][FFFFFFFF: more]"},
        {"<color=#00FF00>go</color>", "[00FF00FF:go]"},
        {"<color=#11223380>half</color>", "[11223380:half]"},
        {"<COLOR=Blue>b</COLOR>", "[0000FFFF:b]"},
        {"<color=\"orange\">q</color>", "[FFA500FF:q]"},
        // nested: the inner colour wins, the outer returns after it closes
        {"<color=red>a<color=blue>b</color>c</color>d", "[FF0000FF:a][0000FFFF:b][FF0000FF:c][FFFFFFFF:d]"},
        // unclosed: colours the rest
        {"x<color=lime>rest", "[FFFFFFFF:x][00FF00FF:rest]"},
        // stray close tag and unknown tags stay literal
        {"a</color>b", "[FFFFFFFF:a</color>b]"},
        {"<b>bold</b>", "[FFFFFFFF:<b>bold</b>]"},
        {"<color=nocolour>x</color>", "[FFFFFFFF:<color=nocolour>x</color>]"},
        {"<color=#12>x", "[FFFFFFFF:<color=#12>x]"},
        {"<color=#GG0000>x", "[FFFFFFFF:<color=#GG0000>x]"},
        {"<color=>x", "[FFFFFFFF:<color=>x]"},
        {"a < b > c", "[FFFFFFFF:a < b > c]"},
        {"<color=red", "[FFFFFFFF:<color=red]"},
        {"<<color=grey>>", "[FFFFFFFF:<][808080FF:>]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runs(c.markup), c.expected) << c.markup;
}

TEST(RichText, KnowsTheNamedColours) {
    for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "grey", "gray",
                             "cyan", "magenta", "lime", "purple"})
        EXPECT_TRUE(parseColorName(name).has_value()) << name;
    EXPECT_FALSE(parseColorName("chartreuse-ish").has_value());
}

TEST(RichText, KeepsTheTextAlphaUnderATagAndIgnoresMarkupWhenRichIsOff) {
    std::vector<RichChar> chars;
    parseRichText("<color=red>x</color>", Color{1, 1, 1, 0.5f}, true, chars);
    ASSERT_EQ(chars.size(), 1u);
    // A named colour replaces the red, green and blue, but text at half alpha must stay at half,
    // or fading text would flash at its tags.
    EXPECT_FLOAT_EQ(chars[0].color.a, 0.5f);
    parseRichText("<color=red>x</color>", Color{}, false, chars);
    // The whole markup counts as text: 11 characters of opening tag, the x and 8 of closing tag.
    // The vector still held one entry from the call before, so 20 also shows that it is refilled,
    // not appended to.
    EXPECT_EQ(chars.size(), 20u);
    EXPECT_EQ(stripRichText("<color=yellow>Badge</color>!"), "Badge!");
}

TEST(RichText, SurvivesDeepNestingAndRandomBytes) {
    std::string deep;
    // This opens 80 nested tags with blue innermost, and the 90 closing tags below are 10 more
    // than were opened.
    for (int i = 0; i < 40; ++i)
        deep += "<color=red><color=#0000FF>";
    deep += "x";
    for (int i = 0; i < 90; ++i)
        deep += "</color>";
    std::vector<RichChar> chars;
    parseRichText(deep, Color{}, true, chars);
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars[0].cp, U'x');
    EXPECT_EQ(chars[0].color, Color::rgb(0x0000FF));

    // A fixed seed and unsigned arithmetic, which wraps, give the same junk on every run, so a
    // failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string junk;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const char pool[] = "<>/=#colr\xC3\xFF\xE2 a";
            // The low bits of such a generator repeat quickly, so the higher ones pick the
            // character. The minus one leaves out the string's terminating zero.
            junk += pool[(seed >> 16) % (sizeof pool - 1)];
        }
        parseRichText(junk, Color{}, true, chars); // must not crash or hang
    }
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct U {
        std::string bytes;
        std::u32string cps;
    };
    // Every byte that cannot be decoded gives its own U+FFFD, and decoding resumes at the next
    // byte, so the z after a bad byte survives.
    const U cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                     // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},           // cut short, then a lone continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xFFz", U"\uFFFDz"},
    };
    for (const U& c : cases) {
        std::u32string got;
        // The loop has no step of its own because decodeUtf8 moves i forward. It must consume at
        // least one byte even on bad input, or this would never end.
        for (size_t i = 0; i < c.bytes.size();)
            got += decodeUtf8(c.bytes, i);
        EXPECT_EQ(got, c.cps) << c.bytes;
    }
}
