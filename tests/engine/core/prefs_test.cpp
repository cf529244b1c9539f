#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/temp_dir.h"

using namespace eng;
using eng::test::TempDir;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// In a child process, opens the store, runs work on it and is killed outright the moment
// work returns, with the store still open: no destructors, no close, no checkpoint.
// Whatever survives was committed by the calls themselves.
void killedRightAfter(const std::string& path, const std::function<void(Prefs&)>& work) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Prefs p(path);
        work(p);
        std::raise(SIGKILL);
        ::_exit(99); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

std::string bytesOf(const std::string& path) {
    return readFile(path).value_or("<missing>");
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string randomBytes(size_t n, uint64_t seed) {
    Random r(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(r.next() & 0xff);
    return s;
}

void execSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// A real store of several pages, closed cleanly.
void makeRealStore(const std::string& path) {
    Prefs p(path);
    for (int i = 0; i < 200; ++i)
        p.setString("key" + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
}

} // namespace

// ---- durability -------------------------------------------------------------------------

struct DurableCase {
    const char* name;
    std::function<void(Prefs&)> set;
    std::function<void(const Prefs&)> check;
};

TEST(PrefsDurability, ValueSurvivesKillRightAfterSet) {
    const std::string big(1 << 20, 'x');
    const std::string odd = "nul\0inside \xc3\xa9 'q' \"dq\""s;
    const DurableCase cases[] = {
        {"int", [](Prefs& p) { p.setInt("n", 42); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("n", -1), 42); }},
        {"int min", [](Prefs& p) { p.setInt("n", INT_MIN); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("n", -1), INT_MIN); }},
        {"float", [](Prefs& p) { p.setFloat("f", 0.3f); },
         [](const Prefs& p) { EXPECT_EQ(p.getFloat("f", -1), 0.3f); }},
        {"empty string", [](Prefs& p) { p.setString("s", ""); },
         [](const Prefs& p) {
             EXPECT_TRUE(p.hasKey("s"));
             EXPECT_EQ(p.getString("s", "fallback"), "");
         }},
        {"4 KB record", [](Prefs& p) { p.setString("Save Game", std::string(4096, 'r')); },
         [](const Prefs& p) { EXPECT_EQ(p.getString("Save Game"), std::string(4096, 'r')); }},
        {"1 MB string", [&](Prefs& p) { p.setString("big", big); },
         [&](const Prefs& p) { EXPECT_EQ(p.getString("big"), big); }},
        {"odd bytes", [&](Prefs& p) { p.setString("odd", odd); },
         [&](const Prefs& p) { EXPECT_EQ(p.getString("odd"), odd); }},
        {"overwrite", [](Prefs& p) { p.setString("s", "new"); },
         [](const Prefs& p) { EXPECT_EQ(p.getString("s"), "new"); }},
        {"delete", [](Prefs& p) { p.deleteKey("s"); }, [](const Prefs& p) { EXPECT_FALSE(p.hasKey("s")); }},
        {"many in a row",
         [](Prefs& p) {
             for (int i = 0; i < 50; ++i)
                 p.setInt("k" + std::to_string(i), i);
         },
         [](const Prefs& p) {
             for (int i = 0; i < 50; ++i)
                 EXPECT_EQ(p.getInt("k" + std::to_string(i), -1), i);
         }},
    };
    for (const DurableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        {
            Prefs before(path);
            before.setString("s", "old");
        }
        killedRightAfter(path, c.set);
        ASSERT_TRUE(fs::exists(path + "-wal")) << "the child closed the store: the kill came too late";
        Prefs after(path);
        EXPECT_FALSE(after.setAsidePath().has_value());
        c.check(after);
    }
}

// ---- broken files -----------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    std::function<void(const std::string&)> make;
};

TEST(PrefsBrokenStore, IsSetAsideWithItsBytesAndTheStoreStartsEmpty) {
    const BrokenCase cases[] = {
        {"random bytes", [](const std::string& p) { writeBytes(p, randomBytes(4096, 7)); }},
        {"sqlite header then garbage",
         [](const std::string& p) { writeBytes(p, "SQLite format 3\0"s + randomBytes(8000, 8)); }},
        {"truncated real store",
         [](const std::string& p) {
             makeRealStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"truncated mid-page",
         [](const std::string& p) {
             makeRealStore(p);
             fs::resize_file(p, 4096 * 3 + 1000);
         }},
        {"foreign schema",
         [](const std::string& p) { execSql(p, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT)"); }},
        {"our table name, other columns",
         [](const std::string& p) { execSql(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)"); }},
        {"our table plus another",
         [](const std::string& p) {
             makeRealStore(p);
             execSql(p, "CREATE TABLE extra (x)");
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        c.make(path);
        const std::string original = bytesOf(path);
        {
            Prefs p(path);
            ASSERT_TRUE(p.setAsidePath().has_value());
            EXPECT_EQ(*p.setAsidePath(), path + ".broken-1");
            EXPECT_EQ(bytesOf(*p.setAsidePath()), original);
            EXPECT_TRUE(p.persistent());
            EXPECT_TRUE(p.dump().empty());
            EXPECT_TRUE(p.setInt("after", 5));
        }
        Prefs reopened(path);
        EXPECT_FALSE(reopened.setAsidePath().has_value());
        EXPECT_EQ(reopened.getInt("after"), 5);
    }
}

TEST(PrefsBrokenStore, EmptyFileIsANewStoreNotABrokenOneButIsReported) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path, "");
    const uint64_t seq = log::nextSeq();
    Prefs p(path);
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_TRUE(p.setInt("a", 1));
    bool said = false;
    for (const log::Line& l : log::since(seq))
        said = said || l.text.find("empty file (0 bytes)") != std::string::npos;
    EXPECT_TRUE(said);
}

// A store made by another user (a run under sudo) or made read-only is the player's, not
// a broken one: it is left as it is and the reason is given.
TEST(PrefsBrokenStore, AStoreThisUserMayNotReadOrWriteIsLeftAsItIs) {
    for (const mode_t mode : {mode_t{0000}, mode_t{0444}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        {
            Prefs p(path);
            p.setInt("coins", 1200);
        }
        const std::string original = bytesOf(path);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // Root may read anything: the store is opened as another user then, in a folder of
        // that user's, as after a run under sudo.
        const bool root = ::geteuid() == 0;
        constexpr uid_t kNobody = 65534;
        if (root) {
            ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(10);
            Prefs p(path);
            const bool denied =
                p.accessDenied().has_value() && p.accessDenied()->find("prefs.sqlite") != std::string::npos;
            ::_exit(!denied                ? 11
                    : p.setAsidePath()     ? 12
                    : p.persistent()       ? 13
                    : p.setInt("coins", 0) ? 14
                                           : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 not reported, 12 set aside, 13 in use, "
                                             "14 written";
        EXPECT_FALSE(fs::exists(path + ".broken-1"));
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(bytesOf(path), original);
        EXPECT_EQ(Prefs(path).getInt("coins"), 1200);
    }
}

TEST(PrefsBrokenStore, EarlierSetAsideCopiesAreKept) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path + ".broken-1", "first");
    writeBytes(path, randomBytes(2048, 1));
    const std::string second = bytesOf(path);
    Prefs p(path);
    ASSERT_TRUE(p.setAsidePath().has_value());
    EXPECT_EQ(*p.setAsidePath(), path + ".broken-2");
    EXPECT_EQ(bytesOf(path + ".broken-1"), "first");
    EXPECT_EQ(bytesOf(path + ".broken-2"), second);
}

// A log left behind by a crash belongs to the broken file: replayed into the new store it
// would bring back pages of the old one.
TEST(PrefsBrokenStore, WriteAheadLogMovesWithTheFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    makeRealStore(path);
    killedRightAfter(path, [](Prefs& p) { p.setString("key7", "from the broken store"); });
    ASSERT_TRUE(fs::exists(path + "-wal"));
    const std::string wal = bytesOf(path + "-wal");
    // The file is ruined; the log holds only the last change, not the whole store.
    writeBytes(path, randomBytes(fs::file_size(path), 3));
    const std::string original = bytesOf(path);
    Prefs p(path);
    ASSERT_TRUE(p.setAsidePath().has_value());
    EXPECT_TRUE(bytesOf(*p.setAsidePath()) == original) << "checking the file must not write into it";
    EXPECT_EQ(bytesOf(*p.setAsidePath() + "-wal"), wal);
    EXPECT_TRUE(p.dump().empty());
    EXPECT_TRUE(p.setInt("fresh", 1));
    EXPECT_EQ(p.getInt("fresh"), 1);
}

TEST(PrefsBrokenStore, NoUsableFolderKeepsValuesForTheRunButReportsSetsAsNotSaved) {
    TempDir dir;
    const std::string path = dir.file("missing/folder/prefs.sqlite");
    Prefs p(path);
    EXPECT_FALSE(p.persistent());
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_FALSE(p.setInt("a", 3));
    EXPECT_EQ(p.getInt("a"), 3);
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST(PrefsBrokenStore, StoreInUseIsLeftAloneNotSetAside) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    Prefs first(path);
    first.setInt("coins", 10);
    {
        Prefs second(path);
        EXPECT_FALSE(second.persistent());
        EXPECT_FALSE(second.setAsidePath().has_value());
        EXPECT_FALSE(second.setInt("coins", 99));
    }
    EXPECT_FALSE(fs::exists(path + ".broken-1"));
    EXPECT_TRUE(first.setInt("coins", 11));
    EXPECT_EQ(first.getInt("coins"), 11);
}

// ---- round trips ------------------------------------------------------------------------

TEST(Prefs, SetGetHasDeleteRoundTrip) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        Prefs p(path);
        EXPECT_FALSE(p.hasKey("coins"));
        EXPECT_EQ(p.getInt("coins", 9), 9);
        EXPECT_EQ(p.getString("name", "none"), "none");
        EXPECT_TRUE(p.setInt("coins", 120));
        EXPECT_TRUE(p.setFloat("volume", 0.75f));
        EXPECT_TRUE(p.setString("name", "Player"));
        EXPECT_TRUE(p.setInt("coins", 130));        // replaces
        EXPECT_TRUE(p.setString("volume", "loud")); // a new kind replaces the old one
        EXPECT_EQ(p.kindOf("volume"), Prefs::Kind::String);
        EXPECT_TRUE(p.deleteKey("name"));
        EXPECT_TRUE(p.deleteKey("never-there"));
    }
    Prefs p(path);
    EXPECT_EQ(p.getInt("coins"), 130);
    EXPECT_EQ(p.getString("volume"), "loud");
    EXPECT_FALSE(p.hasKey("name"));
    EXPECT_TRUE(p.deleteAll());
    EXPECT_TRUE(p.dump().empty());
    EXPECT_FALSE(p.hasKey("coins"));
}

TEST(Prefs, KeysAndValuesWithSqlMetacharactersAreStoredAsTheyAre) {
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "''",
        "Robert'); DROP TABLE prefs;--",
        "key' OR '1'='1",
        "%",
        "_",
        "*",
        "\\",
        "?1",
        ":key",
        "$x",
        "",
        " ",
        "ключ",
        "tab\there",
        "nul\0byte"s,
        std::string(2000, 'k'),
    };
    Prefs p(":memory:");
    for (const std::string& k : keys)
        ASSERT_TRUE(p.setString(k, k + "|value'); DELETE FROM prefs;--"));
    p.deleteKey("%"); // must not act as a pattern
    for (const std::string& k : keys) {
        SCOPED_TRACE(k);
        if (k == "%") {
            EXPECT_FALSE(p.hasKey(k));
            continue;
        }
        EXPECT_EQ(p.getString(k), k + "|value'); DELETE FROM prefs;--");
    }
    EXPECT_EQ(p.dump().size(), keys.size() - 1);
}

struct MismatchCase {
    const char* name;
    std::function<void(Prefs&)> store;
    std::function<void(const Prefs&)> check;
};

TEST(Prefs, ReadingAnotherKindConvertsNumbersAndNeverStrings) {
    const MismatchCase cases[] = {
        {"int as float", [](Prefs& p) { p.setInt("k", 7); },
         [](const Prefs& p) { EXPECT_EQ(p.getFloat("k", -1), 7.0f); }},
        {"float as int truncates", [](Prefs& p) { p.setFloat("k", 2.9f); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("k", -1), 2); }},
        {"negative float as int truncates toward zero", [](Prefs& p) { p.setFloat("k", -2.9f); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("k", -1), -2); }},
        {"huge float as int", [](Prefs& p) { p.setFloat("k", 1e10f); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("k", -1), -1); }},
        {"infinite float as int", [](Prefs& p) { p.setFloat("k", INFINITY); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("k", -1), -1); }},
        {"numeric string as int", [](Prefs& p) { p.setString("k", "12"); },
         [](const Prefs& p) { EXPECT_EQ(p.getInt("k", -1), -1); }},
        {"string as float", [](Prefs& p) { p.setString("k", "1.5"); },
         [](const Prefs& p) { EXPECT_EQ(p.getFloat("k", -1), -1.0f); }},
        {"int as string", [](Prefs& p) { p.setInt("k", 5); },
         [](const Prefs& p) { EXPECT_EQ(p.getString("k", "fb"), "fb"); }},
        {"NaN is refused and the old value kept",
         [](Prefs& p) {
             p.setFloat("k", 1.5f);
             EXPECT_FALSE(p.setFloat("k", NAN));
         },
         [](const Prefs& p) { EXPECT_EQ(p.getFloat("k"), 1.5f); }},
    };
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs p(":memory:");
        c.store(p);
        c.check(p);
    }
}

TEST(Prefs, DumpGivesTypedValuesInKeyOrder) {
    Prefs p(":memory:");
    p.setString("b", "text");
    p.setFloat("c", 0.3f);
    p.setInt("a", -4);
    const Json d = p.dump();
    EXPECT_EQ(d.dump(), R"({"a":-4,"b":"text","c":0.3})");
    EXPECT_TRUE(d["a"].is_number_integer());
}

// Rows edited behind the store's back: a value that does not match its kind reads as the
// fallback, and a string that is not UTF-8 still dumps as valid JSON.
TEST(Prefs, TamperedRowsReadAsFallbackAndDumpStaysWritable) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    { Prefs p(path); }
    execSql(path, "INSERT INTO prefs VALUES ('wrongkind', 0, 'not a number'), ('badkind', 9, 1), "
                  "('latin1', 2, CAST(x'6361f465' AS TEXT)), ('ok', 0, 3)");
    Prefs p(path);
    EXPECT_FALSE(p.setAsidePath().has_value());
    EXPECT_EQ(p.getInt("wrongkind", -1), -1);
    EXPECT_EQ(p.getInt("badkind", -1), -1);
    EXPECT_EQ(p.getInt("ok"), 3);
    const Json d = p.dump();
    EXPECT_EQ(d.size(), 2u);
    EXPECT_NO_THROW((void)d.dump());
    EXPECT_EQ(d["latin1"], "ca\xEF\xBF\xBD"
                           "e");
}
