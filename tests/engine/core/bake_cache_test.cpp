// The bake cache: what a run stored, a later run of the same build reads back; a file
// from another version, cut short or damaged anywhere is not trusted.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/bake_cache.h"
#include "engine/core/bake_pack.h"
#include "engine/core/json.h"
#include "temp_dir.h"

using namespace eng;

namespace {

struct BakeCacheTest : ::testing::Test {
    test::TempDir dir;
    BakeCache cache;
    const std::vector<uint8_t> payload{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 250};
    void SetUp() override { cache.setFolder(dir.path()); }

    std::string file() const { return dir.file("thing.bake"); }
    std::string bytes() const { return readFile(file()).value_or(""); }
    void rewrite(const std::string& b) const { ASSERT_TRUE(writeFileAtomic(file(), b)); }
};

// The global cache, pointed at a folder for one test.
struct GlobalFolder {
    explicit GlobalFolder(const std::string& folder) { BakeCache::global().setFolder(folder); }
    ~GlobalFolder() { BakeCache::global().setFolder(""); }
};

} // namespace

TEST_F(BakeCacheTest, WhatWasStoredReadsBackAtItsVersionOnly) {
    EXPECT_FALSE(cache.load("thing", 1)); // nothing made yet
    ASSERT_TRUE(cache.store("thing", 1, payload));
    EXPECT_EQ(cache.load("thing", 1), payload);
    EXPECT_FALSE(cache.load("thing", 2));
    ASSERT_TRUE(cache.store("thing", 2, std::vector<uint8_t>{}));
    EXPECT_EQ(cache.load("thing", 2), std::vector<uint8_t>{});
}

TEST_F(BakeCacheTest, DamagedFilesAreNotTrusted) {
    ASSERT_TRUE(cache.store("thing", 1, payload));
    const std::string good = bytes();
    ASSERT_GT(good.size(), payload.size());
    // Every single flipped byte (header, build identity, version, checksum or payload) and
    // every shorter length is caught; so is a longer file.
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5a);
        rewrite(bad);
        EXPECT_FALSE(cache.load("thing", 1)) << "byte " << i << " changed";
    }
    for (size_t n = 0; n < good.size(); ++n) {
        rewrite(good.substr(0, n));
        EXPECT_FALSE(cache.load("thing", 1)) << "cut to " << n << " bytes";
    }
    rewrite(good + "x");
    EXPECT_FALSE(cache.load("thing", 1));
    rewrite(good);
    EXPECT_EQ(cache.load("thing", 1), payload);
}

TEST_F(BakeCacheTest, WithoutAFolderNothingIsKept) {
    BakeCache off;
    EXPECT_FALSE(off.store("thing", 1, payload));
    EXPECT_FALSE(off.load("thing", 1));
}

TEST(BakePack, EntriesMadeInOneRunAreFoundByTheNextAndADamagedPackIsMadeAgain) {
    test::TempDir dir;
    GlobalFolder folder(dir.path());
    {
        BakePack run1("pack-test", 3);
        EXPECT_FALSE(run1.find("a"));
        run1.add("a", {1, 2, 3});
        run1.add("b", {});
        run1.save();
    }
    {
        BakePack run2("pack-test", 3);
        EXPECT_EQ(run2.find("a"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(run2.find("b"), std::vector<uint8_t>{});
        EXPECT_FALSE(run2.find("c"));
        run2.add("c", {9});
        run2.save();
    }
    BakePack run3("pack-test", 3);
    EXPECT_EQ(run3.find("c"), std::vector<uint8_t>{9});
    EXPECT_EQ(run3.find("a"), (std::vector<uint8_t>{1, 2, 3}));
    BakePack otherVersion("pack-test", 4);
    EXPECT_FALSE(otherVersion.find("a"));

    std::string bytes = readFile(dir.file("pack-test.bake")).value();
    bytes[bytes.size() - 1] = static_cast<char>(bytes.back() ^ 1);
    ASSERT_TRUE(writeFileAtomic(dir.file("pack-test.bake"), bytes));
    BakePack damaged("pack-test", 3);
    EXPECT_FALSE(damaged.find("a"));
}
