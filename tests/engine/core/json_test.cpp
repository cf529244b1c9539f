/*
 * Checks how JSON text from outside is handled: the nesting limit, error messages that stay valid
 * UTF-8 whatever the input held, and the replacement of broken bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/json.h"

using namespace eng;

namespace {

// A depth of 2 gives "[[]]". The brackets balance, so only the depth can be a reason to refuse the
// text.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

} // namespace

TEST(Json, OutsideTextNestedDeeperThanTheLimitIsRefusedBeforeParsing) {
    // The limit itself is still accepted; one level more is not.
    EXPECT_TRUE(parseJson(nested(kJsonMaxDepth)));
    JsonProblem problem;
    EXPECT_FALSE(parseJson(nested(kJsonMaxDepth + 1), problem));
    EXPECT_TRUE(problem.tooDeep);
    // The number is written out, so a changed limit may need a change here too.
    EXPECT_NE(problem.message.find("64"), std::string::npos) << problem.message;
    // A server's answer of 60,000 levels is refused as a whole, not walked.
    EXPECT_FALSE(parseJson(R"({"v": )" + nested(60000) + "}"));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(parseJson(R"({"s": "[[[[\"{{{{", "t": "[)" + std::string(200, '{') + "\"}"));
}

TEST(Json, ParseErrorsAreValidUtf8EvenWhenTheTextIsNot) {
    for (const std::string text : {"\xE2\x80\x9C"
                                   "cmd\xE2\x80\x9D",
                                   "\xC3\xA9",
                                   R"({"cmd": )"
                                   "\xC3\xA9}",
                                   R"({"cmd":"state"} )"
                                   "\xC3\xA9",
                                   "\xFF\xFE"}) {
        std::string error;
        EXPECT_FALSE(parseJson(text, &error));
        // Valid text passes through validUtf8 unchanged, so equality shows the message was already
        // valid.
        EXPECT_EQ(validUtf8(error), error) << error;
        EXPECT_NO_THROW((void)Json(error).dump());
    }
}

TEST(Json, InvalidUtf8BytesAreReplacedAndValidTextKept) {
    EXPECT_EQ(validUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    // A lead byte without its continuation becomes one replacement character, which is three bytes
    // long.
    EXPECT_EQ(validUtf8("a\xC3"), "a\xEF\xBF\xBD");
    EXPECT_EQ(validUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // a surrogate
    EXPECT_EQ(validUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");                 // an overlong '/'
}
