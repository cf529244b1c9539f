/*
 * Checks how a data folder is chosen and then opened. The choice is made from values passed as
 * arguments, so the cases need no change to the process environment. Opening works on temporary
 * folders and reports failure in its result.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/data_dir.h"
#include "engine/core/temp_dir.h"

using namespace eng;

struct ChooseCase {
    const char* name;
    std::string explicitDir;
    // Null means not set, which is distinct from set but empty; the cases cover both.
    const char* xdg;
    const char* home;
    // The application name is appended to the xdg and home choices, while an explicit folder is
    // used without it.
    std::string expected;
};

TEST(DataDir, ChoosesExplicitThenXdgThenHome) {
    const std::string cwd = std::filesystem::current_path().string();
    const ChooseCase cases[] = {
        {"explicit wins", "/srv/q", "/x", "/home/p", "/srv/q"},
        {"explicit relative becomes absolute", "run/data", "/x", "/home/p", cwd + "/run/data"},
        {"trailing slash dropped", "/srv/q/", nullptr, nullptr, "/srv/q"},
        {"xdg", "", "/xdg/data", "/home/p", "/xdg/data/quorrel3d"},
        {"empty xdg ignored", "", "", "/home/p", "/home/p/.local/share/quorrel3d"},
        {"relative xdg ignored", "", "rel", "/home/p", "/home/p/.local/share/quorrel3d"},
        {"home", "", nullptr, "/home/p", "/home/p/.local/share/quorrel3d"},
        {"nothing to go on", "", nullptr, nullptr, ""},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseDataDir(c.explicitDir, "quorrel3d", c.xdg, c.home), c.expected);
    }
}

TEST(DataDir, CreatesNestedFolderAndNamesFilesInIt) {
    eng::test::TempDir tmp;
    const std::string where = tmp.file("a/b/quorrel3d");
    const DataDirResult r = openDataDirAt(where);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(std::filesystem::is_directory(where));
    EXPECT_EQ(r.dir.prefsPath(), where + "/prefs.sqlite");
    EXPECT_EQ(r.dir.file("game.log"), where + "/game.log");
    EXPECT_EQ(r.dir.settingsPath(), where + "/settings.json");
    EXPECT_TRUE(openDataDirAt(where).ok) << "an existing folder is fine";
}

TEST(DataDir, FileInTheWayIsAnErrorNotACrash) {
    eng::test::TempDir tmp;
    std::ofstream(tmp.file("blocker")) << "x";
    // The second path would need the plain file as its parent folder, so creating the missing
    // levels has to fail as well.
    for (const std::string& where : {tmp.file("blocker"), tmp.file("blocker/sub")}) {
        const DataDirResult r = openDataDirAt(where);
        EXPECT_FALSE(r.ok) << where;
        // The message must name the path that failed.
        EXPECT_NE(r.error.find(where), std::string::npos) << r.error;
    }
}
