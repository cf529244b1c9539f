/*
 * Checks how settings are layered: registered defaults supply a value and a type, and loaded JSON
 * overrides them key by key when the type fits. A text that cannot be used as a whole changes
 * nothing, while a single badly typed key is dropped alone. The typed getters return the caller's
 * fallback when the key is missing or the value does not fit. The tests take a log sequence number
 * before a load and read the lines written since, to see both what is reported and what is kept
 * out of the log.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/temp_dir.h"

using namespace eng;

namespace {

// Covers string, float, int and bool defaults, so the tests can try each kind against a
// mismatching value.
Settings withDefaults() {
    Settings s;
    s.setDefault("remote_config_url", "https://config.example/values.json");
    s.setDefault("ad_load_delay", 1.5);
    s.setDefault("fill_rate_percent", 80);
    s.setDefault("test_ads", true);
    s.setDefault("sdk_key", "built-in-key");
    s.setDefault("other_flag", false);
    return s;
}

// Log lines written since seq, joined.
std::string logSince(uint64_t seq) {
    std::string all;
    for (const log::Line& l : log::since(seq))
        all += l.text + "\n";
    return all;
}

} // namespace

TEST(Settings, DefaultsAndFallbacks) {
    const Settings s = withDefaults();
    EXPECT_EQ(s.getString("remote_config_url"), "https://config.example/values.json");
    EXPECT_FLOAT_EQ(s.getFloat("ad_load_delay"), 1.5f);
    EXPECT_EQ(s.getInt("fill_rate_percent"), 80);
    // An integer value can be read as a float; the reverse fails below, where 1.5 read as an int
    // gives the fallback and is not truncated to 1.
    EXPECT_FLOAT_EQ(s.getFloat("fill_rate_percent"), 80.0f);
    EXPECT_TRUE(s.getBool("test_ads"));
    // Missing keys and keys read as another type give the fallback.
    EXPECT_EQ(s.getString("unknown", "fb"), "fb");
    EXPECT_EQ(s.getInt("remote_config_url", -1), -1);
    EXPECT_EQ(s.getInt("ad_load_delay", -1), -1);
    EXPECT_FALSE(s.getBool("fill_rate_percent", false));
}

TEST(Settings, FileOverridesKeyByKey) {
    eng::test::TempDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(writeFileAtomic(path, R"({"fill_rate_percent": 100, "test_ads": false, "extra": "x"})"));
    Settings s = withDefaults();
    EXPECT_TRUE(s.loadFile(path, true));
    EXPECT_EQ(s.getInt("fill_rate_percent"), 100);
    EXPECT_FALSE(s.getBool("test_ads", true));
    EXPECT_EQ(s.getString("extra"), "x");
    // The file does not mention this key, so its default stays.
    EXPECT_EQ(s.getString("remote_config_url"), "https://config.example/values.json");
}

TEST(Settings, MissingFileIsFineAndChangesNothing) {
    Settings s = withDefaults();
    EXPECT_FALSE(s.loadFile("/nonexistent/settings.json", false));
    EXPECT_EQ(s.getInt("fill_rate_percent"), 80);
}

TEST(Settings, AFolderWhereTheFileShouldBeIsReportedAsAFolder) {
    eng::test::TempDir dir;
    Settings s = withDefaults();
    const uint64_t seq = log::nextSeq();
    EXPECT_FALSE(s.loadFile(dir.path(), false));
    // The log text has to say what is wrong with the path; the false result alone looks the same
    // as for a missing file.
    EXPECT_NE(logSince(seq).find("folder"), std::string::npos) << logSince(seq);
    EXPECT_EQ(s.getInt("fill_rate_percent"), 80);
}

TEST(Settings, MalformedFileIsIgnoredWhole) {
    // The deep one would overflow the stack of anything that walks it.
    const std::string deep = "{\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The list mixes broken JSON with valid JSON that is not an object. In the trailing comma case
    // a value of 5 comes before the error, and it must not be applied: the int stays 80.
    const std::string texts[] = {
        "", "{", "{\"fill_rate_percent\": 5,}", "not json", "[1, 2]", "\"text\"", "42", "null", deep};
    for (const std::string& text : texts) {
        // Shortened because the deep text is over 200,000 characters long and would flood a
        // failure message.
        SCOPED_TRACE(text.substr(0, 40));
        Settings s = withDefaults();
        const uint64_t seq = log::nextSeq();
        EXPECT_FALSE(s.loadText(text, "settings.json"));
        EXPECT_NE(logSince(seq).find("settings.json"), std::string::npos) << "no log line names the file";
        EXPECT_EQ(s.getInt("fill_rate_percent"), 80);
        EXPECT_EQ(s.getString("sdk_key"), "built-in-key");
    }
}

// One key from withDefaults(), the raw JSON written for it, and whether that JSON fits the
// default's type.
struct TypeCase {
    const char* name;
    const char* fileValue;
    bool accepted;
};

TEST(Settings, WrongTypedKeyIsIgnoredWhileOthersApply) {
    // Only widening is accepted: the integer 3 fits a float default, but 2.5 does not fit an int,
    // nor 1 a bool, nor the string "100" an int.
    const TypeCase cases[] = {
        {"fill_rate_percent", "\"100\"", false}, {"fill_rate_percent", "2.5", false},
        {"fill_rate_percent", "90", true},       {"ad_load_delay", "3", true},
        {"ad_load_delay", "true", false},        {"test_ads", "1", false},
        {"remote_config_url", "null", false},    {"remote_config_url", "{\"url\": \"x\"}", false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.fileValue);
        Settings s = withDefaults();
        // A copy taken before the load, to compare with afterwards when the value is rejected.
        const Json before = *s.find(c.name);
        // Gives for example {"fill_rate_percent": 2.5, "other_flag": true}: one key under test and
        // one that is well typed.
        const std::string text =
            std::string("{\"") + c.name + "\": " + c.fileValue + ", \"other_flag\": true}";
        EXPECT_TRUE(s.loadText(text, "settings.json"));
        EXPECT_TRUE(s.getBool("other_flag")) << "the well-typed key still applies";
        if (c.accepted)
            EXPECT_EQ(*s.find(c.name), *parseJson(c.fileValue));
        else
            EXPECT_EQ(*s.find(c.name), before);
    }
}

TEST(Settings, DefaultRegisteredAfterTheFileStillRejectsAWrongType) {
    Settings s;
    // No defaults exist yet, so there is no type to check against and the load accepts both keys.
    // The check happens when setDefault brings the type: "seven" gives way to 3, while 7 wins over
    // 1.
    EXPECT_TRUE(s.loadText(R"({"late_int": "seven", "late_ok": 7})", "settings.json"));
    s.setDefault("late_int", 3);
    s.setDefault("late_ok", 1);
    EXPECT_EQ(s.getInt("late_int"), 3);
    EXPECT_EQ(s.getInt("late_ok"), 7);
}

TEST(Settings, IntGetterRejectsValuesOutsideInt) {
    Settings s;
    s.loadText(R"({"big": 10000000000, "neg": -10000000000, "max": 2147483647})", "settings.json");
    // Ten billion does not fit in a 32-bit int; the getter gives the fallback instead of a wrapped
    // number. The largest int itself still passes.
    EXPECT_EQ(s.getInt("big", -1), -1);
    EXPECT_EQ(s.getInt("neg", -1), -1);
    EXPECT_EQ(s.getInt("max"), 2147483647);
}

TEST(Settings, SecretValuesNeverReachTheLog) {
    Settings s;
    // String defaults fix the expected types, so the number given for api_token below is a
    // mismatch and takes the rejection path.
    s.setDefault("ads_app_key", "");
    s.setDefault("api_token", "");
    s.setDefault("endpoint", "");
    const uint64_t seq = log::nextSeq();
    // Secrets hide in different places here: under a secret key, inside the query of an ordinary
    // URL, and in a nested object under a mixed-case key.
    s.loadText(R"({"ads_app_key": "S3CRET-A", "api_token": 5, "endpoint": "https://x?token=S3CRET-E",
                   "network": {"Client_Secret": "S3CRET-B", "name": "n"}})",
               "settings.json");
    EXPECT_EQ(s.getString("ads_app_key"), "S3CRET-A") << "the value itself is intact";
    const std::string dumped = s.dumpRedacted().dump();
    EXPECT_EQ(dumped.find("S3CRET"), std::string::npos) << dumped;
    // Redaction must cut out only the token; the rest of the URL stays readable.
    EXPECT_NE(dumped.find("https://x"), std::string::npos) << dumped;
    // A parse error near a secret: the parser's message would quote it.
    s.loadText(R"({"sdk_key": "S3CRET-C" "oops"})", "settings.json");
    // A secret key with the wrong type: reporting the mismatch must not print the rejected array.
    s.loadText(R"({"ads_app_key": ["S3CRET-D"]})", "settings.json");
    // Covers all three loads since seq was taken.
    const std::string logged = logSince(seq);
    EXPECT_EQ(logged.find("S3CRET"), std::string::npos) << logged;
    EXPECT_NE(logged.find("https://x"), std::string::npos) << "ordinary values are shown";
}

TEST(Settings, SecretNames) {
    // The match ignores case and finds the telling word inside a longer name, as in AppKey.
    for (const char* k :
         {"sdk_key", "AppKey", "client_secret", "refresh_token", "db_password", "auth_header"})
        EXPECT_TRUE(Settings::isSecret(k)) << k;
    for (const char* k : {"remote_config_url", "support_mail", "fill_rate"})
        EXPECT_FALSE(Settings::isSecret(k)) << k;
}
