// The quorrel-sheet-import command line, run in-process on files in a scratch folder.
#include "tools/sheet/sheet_tool.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/core/settings.h"
#include "engine/core/temp_dir.h"
#include "tools/sheet/http_stub.h"

namespace {

// 44 characters of letters, digits, underscore and hyphen, a form the tool accepts. The bad-key
// case further down is built from it at the same length.
const std::string kKey = "1AbCdEfGhIjKlMnOpQrStUvWxYz_0123456789-abcde";
// Row 2 holds notes and is skipped, so the two modes are rows 3 and 4.
const std::string kModesCsv = "modeName,gameName,requireBadge\r\nnotes\r\nGlassBridge,Glass Bridge,3\r\n"
                              "RedLightGreenLight,Red Green Light,0\r\n";

class SheetTool : public testing::Test {
  protected:
    // Returns the exit code: 0 for success, 1 when the work is refused or fails, 2 for a mistake
    // in the command line. Both streams are emptied first, so a test that runs the tool twice sees
    // just the last run's text; settings_ is not reset between runs.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunSheetImport(args, out_, err_, settings_);
    }
    void write(const std::string& name, const std::string& text) {
        // An ASSERT in a helper leaves only the helper, so the test body carries on after a failed
        // write.
        ASSERT_TRUE(eng::writeFileAtomic(dir_.file(name), text));
    }
    // The placeholder keeps an absent file distinct from an empty one in plain string comparisons.
    std::string read(const std::string& name) { return eng::readFile(dir_.file(name)).value_or("<missing>"); }
    std::string file(const std::string& name) { return dir_.file(name); }
    size_t filesInDir() {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_.path()), {}));
    }

    eng::test::TempDir dir_;
    eng::Settings settings_;
    std::ostringstream out_, err_;
};

TEST_F(SheetTool, ImportsALocalCsv) {
    write("modes.csv", kModesCsv);
    ASSERT_EQ(run({"--table", "modes", "--csv", file("modes.csv"), "--out", file("GamePlayConfigs.json")}), 0)
        << err_.str();
    const eng::Json doc = *eng::parseJson(read("GamePlayConfigs.json"));
    ASSERT_EQ(doc["Items"].size(), 2u);
    EXPECT_EQ(doc["Items"][0]["modeName"], 1);
    EXPECT_EQ(doc["Items"][1]["gameName"], "Red, Green Light");
    // The reported count covers data rows, without header and notes.
    EXPECT_NE(out_.str().find("2 rows"), std::string::npos);
}

TEST_F(SheetTool, BadCellWritesNothing) {
    const std::string before = "{\"Items\": []}\n";
    write("GamePlayConfigs.json", before);
    // The appended line is row 5: header, notes, two good modes, then this one. The good rows
    // before it must not reach the file either.
    write("modes.csv", kModesCsv + "TugOfWar,Tug of War,ten\r\n");
    EXPECT_EQ(run({"--table", "modes", "--csv", file("modes.csv"), "--out", file("GamePlayConfigs.json")}),
              1);
    EXPECT_NE(err_.str().find(
                  "row 5, column C \"requireBadge\": \"ten\" is not a whole number; nothing was written"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(read("GamePlayConfigs.json"), before);
    // The table file and the CSV. A third entry would be a leftover from a write that was started.
    EXPECT_EQ(filesInDir(), 2u); // no temporary left behind
}

// Skins and outfits share one file, so writing the outfits over an unreadable text would throw
// away the skins in it.
TEST_F(SheetTool, BrokenTableFileIsLeftAlone) {
    write("SkinConfigs.json", "{\"Skins\": [");
    write("outfits.csv", "id,name\r\n\r\n0,Classic\r\n");
    EXPECT_EQ(run({"--table", "outfits", "--csv", file("outfits.csv"), "--out", file("SkinConfigs.json")}),
              1);
    EXPECT_EQ(read("SkinConfigs.json"), "{\"Skins\": [");
}

TEST_F(SheetTool, DryRunWritesNothing) {
    write("modes.csv", kModesCsv);
    // The CSV is valid, so exit code 0 together with the absent file shows that the flag alone
    // held back the write.
    EXPECT_EQ(run({"--table", "modes", "--csv", file("modes.csv"), "--out", file("out.json"), "--dry-run"}),
              0);
    EXPECT_EQ(read("out.json"), "<missing>");
}

TEST_F(SheetTool, ExportsAndReimportsTheSameFile) {
    const std::string original =
        *eng::readFile(std::string(QUORREL_SOURCE_DIR) + "/assets/Data/GamePlayConfigs.json");
    write("in.json", original);
    ASSERT_EQ(run({"--table", "modes", "--in", file("in.json"), "--export", file("modes.csv")}), 0)
        << err_.str();
    // back.json does not exist yet, so the document is built from the CSV alone and still has to
    // equal the original byte for byte.
    ASSERT_EQ(run({"--table", "modes", "--csv", file("modes.csv"), "--out", file("back.json")}), 0)
        << err_.str();
    EXPECT_EQ(read("back.json"), original);
}

TEST_F(SheetTool, DownloadsTheTabFromTheCheckedAddress) {
    HttpStub server({HttpStub::ok(kModesCsv)});
    ASSERT_EQ(run({"--table", "modes", "--host", server.host(), "--key", kKey, "--gid", "7", "--out",
                   file("GamePlayConfigs.json")}),
              0)
        << err_.str();
    // Comparing the whole vector also proves that exactly one request was made. The key appears
    // twice in the address and the tab number comes last.
    EXPECT_EQ(server.requestPaths(),
              (std::vector<std::string>{"/spreadsheet/ccc?key=" + kKey +
                                        "&usp=sharing&output=csv&id=" + kKey + "&gid=7"}));
    EXPECT_EQ(eng::parseJson(read("GamePlayConfigs.json"))->at("Items").size(), 2u);
}

TEST_F(SheetTool, SettingsNameTheSheet) {
    HttpStub server({HttpStub::ok("id,name\r\n\r\n0,Classic\r\n")});
    // Host, key and tab come from the settings file here, with none of them on the command line.
    // The tab setting has the table's name in its key, so each table can point at its own tab.
    write("settings.json", eng::Json{{"config_sheet_host", server.host()},
                                     {"config_sheet_key", kKey},
                                     {"config_sheet_gid_outfits", "1234"}}
                               .dump());
    ASSERT_EQ(
        run({"--settings", file("settings.json"), "--table", "outfits", "--out", file("SkinConfigs.json")}),
        0)
        << err_.str();
    // ASSERT, because the next line indexes the first request.
    ASSERT_EQ(server.requestPaths().size(), 1u);
    EXPECT_TRUE(server.requestPaths()[0].ends_with("&gid=1234"));
}

TEST_F(SheetTool, FailedDownloadWritesNothing) {
    HttpStub server({HttpStub::status(500)});
    write("GamePlayConfigs.json", "{}");
    EXPECT_EQ(run({"--table", "modes", "--host", server.host(), "--key", kKey, "--gid", "7", "--out",
                   file("GamePlayConfigs.json")}),
              1);
    EXPECT_NE(err_.str().find("status 500"), std::string::npos) << err_.str();
    EXPECT_EQ(read("GamePlayConfigs.json"), "{}");
}

TEST_F(SheetTool, UncheckedAddressPartsNeverReachTheNetwork) {
    HttpStub server({HttpStub::ok(kModesCsv)});
    // The first key is cut to 40 characters and given 4 others, so its length is still 44 and only
    // the characters are wrong. The next two would add a query parameter and a path to the
    // address.
    const std::vector<std::vector<std::string>> bad = {
        {"--host", server.host(), "--key", kKey.substr(0, 40) + "&x=y", "--gid", "7"},
        {"--host", server.host(), "--key", kKey, "--gid", "7&gid=8"},
        {"--host", server.host() + "/other", "--key", kKey, "--gid", "7"},
        {"--host", server.host(), "--gid", "7"}, // no key anywhere
    };
    // Taken by value, since the common arguments are appended to each case. The exit code is 1,
    // not 2: the flags are well formed, their values are refused.
    for (std::vector<std::string> args : bad) {
        args.insert(args.end(), {"--table", "modes", "--out", file("out.json")});
        EXPECT_EQ(run(args), 1) << args[3];
    }
    // The stub had a good reply ready, so an empty request list means the refusal came before the
    // download.
    EXPECT_TRUE(server.requestPaths().empty());
    EXPECT_EQ(read("out.json"), "<missing>");
}

TEST_F(SheetTool, PrintsTheEditingAddress) {
    // Needs neither a source nor --out. The exact comparison keeps other text out of standard
    // output.
    ASSERT_EQ(run({"--table", "skins", "--key", kKey, "--gid", "55", "--edit-url"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "https://docs.google.com/spreadsheets/d/" + kKey + "/edit#gid=55\n");
}

// In order: no arguments, an unknown table, no output, a flag without its value, a repeated flag,
// an unknown flag, and a local CSV combined with a tab number, which name two sources at once.
TEST_F(SheetTool, UsageMistakes) {
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"--table", "hats", "--csv", "x", "--out", "y"}), 2);
    EXPECT_EQ(run({"--table", "modes", "--csv", "x"}), 2);
    EXPECT_EQ(run({"--table", "modes", "--csv"}), 2);
    EXPECT_EQ(run({"--table", "modes", "--table", "skins"}), 2);
    EXPECT_EQ(run({"--table", "modes", "--bogus"}), 2);
    EXPECT_EQ(run({"--table", "modes", "--csv", file("x.csv"), "--gid", "1", "--out", file("y")}), 2);
}

} // namespace
