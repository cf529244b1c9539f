// The remote promotion list and the cache's file names, as pure functions.
#include <gtest/gtest.h>

#include "framework/promo/promo_cache.h"
#include "framework/promo/promo_data.h"

using namespace Orvane::Promo;

TEST(PromoList, ReadsEveryMemberAndDefaultsTheMissingOnes) {
    const auto list = ParsePromoList(R"([
        {"game_name": "Tower", "location": "home", "max_stage": 5, "width": "360", "height": "640",
         "videoUrl": "https://cdn.example/v/tower.mp4", "imageUrl": "https://cdn.example/i/tower.png",
         "promoUrl": "game:com.example.tower", "extra": [1, 2]},
        {"location": "pause"}
    ])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    const PromoData& a = (*list)[0];
    EXPECT_EQ(a.game_name, "Tower");
    EXPECT_EQ(a.location, "home");
    EXPECT_EQ(a.max_stage, 5);
    EXPECT_EQ(a.PixelWidth(), 360);
    EXPECT_EQ(a.PixelHeight(), 640);
    EXPECT_EQ(a.videoUrl, "https://cdn.example/v/tower.mp4");
    EXPECT_EQ(a.imageUrl, "https://cdn.example/i/tower.png");
    EXPECT_EQ(a.promoUrl, "game:com.example.tower");
    EXPECT_TRUE(a.IsValid());
    // This entry carries a location alone. Its stage falls back to 0 and it counts as invalid for
    // want of a URL, yet it stays in the parsed list.
    const PromoData& b = (*list)[1];
    EXPECT_EQ(b.location, "pause");
    EXPECT_EQ(b.max_stage, 0);
    EXPECT_FALSE(b.IsValid()); // no URL at all
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == (*list)[0]);
    // An empty array is a good list with nothing in it: the optional holds a value, unlike the
    // failures in the next test.
    EXPECT_TRUE(ParsePromoList("[]").value().empty());
}

TEST(PromoList, AMalformedListGivesNoneWithAReason) {
    // One bad entry rejects the whole list, as where 3 follows a good object. Numbers are neither
    // read from text nor rounded, and too wide an integer is refused: 18446744073709551615 is 2^64
    // - 1 and would become -1 if cut to 32 bits.
    const char* cases[] = {
        "",
        "not json",
        R"({"array": []})",
        R"([{"location": "home"}, 3])",
        R"([{"max_stage": "5"}])",
        R"([{"max_stage": 1.5}])",
        R"([{"max_stage": 99999999999}])",
        R"([{"max_stage": 18446744073709551615}])",
        R"([{"videoUrl": 7}])",
        R"([{"location": null}])",
        R"([{"location": "home"})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(ParsePromoList(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(PromoList, SizesReadOnlyAsPlainPixelCounts) {
    // Sizes arrive as text. 4096 is the largest accepted; 4097 gives 0, as do a sign, a unit or a
    // leading space.
    const std::pair<const char*, int> cases[] = {{"360", 360}, {"4096", 4096}, {"4097", 0}, {"0", 0},
                                                 {"-5", 0},    {"12px", 0},    {"", 0},     {" 12", 0}};
    for (const auto& [text, pixels] : cases) {
        PromoData p;
        p.width = text;
        EXPECT_EQ(p.PixelWidth(), pixels) << text;
    }
}

TEST(PromoCache, HashIsThirtyTwoBitFnv1a) {
    // Published FNV-1a test vectors: a file written by one run is found by the next.
    EXPECT_EQ(CacheHash(""), 2166136261u);
    EXPECT_EQ(CacheHash("a"), 0xe40c292cu);
    EXPECT_EQ(CacheHash("foobar"), 0xbf9cf968u);
    // The file name is the hash in decimal: 0xbf9cf968 is 3214735720.
    EXPECT_EQ(CacheFileName("foobar", "mp4"), "3214735720.mp4");
}

TEST(PromoCache, NamesComeFromTheUrlsFileNameAndNeverFormAPath) {
    // The name is what follows the last slash, less the query and the last extension. The query
    // has to go first: in the second URL the last slash sits inside sig=a/b.c. Percent codes are
    // not decoded, so %2F stays three plain characters.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://cdn.example/v/tower.mp4", "tower"},
        {"https://cdn.example/v/tower.v2.mp4?sig=a/b.c", "tower.v2"},
        {"https://cdn.example/v/tower", "tower"},
        {"https://cdn.example/v/", std::nullopt},
        {"no-slash.mp4", std::nullopt},
        {"", std::nullopt},
        {"https://cdn.example/v/..", "."},
        {"https://cdn.example/v/..%2F..%2Fescape.mp4", "..%2F..%2Fescape"},
    };
    for (const auto& [url, name] : cases) {
        EXPECT_EQ(CacheName(url), name) << url;
        if (!name) continue;
        const std::string file = CacheFileName(*name, "mp4");
        EXPECT_EQ(file.find_first_of("/\\"), std::string::npos) << url;
        EXPECT_TRUE(IsCacheFileName(file, "mp4")) << url;
    }
    // A 32-bit hash has at most ten decimal digits (4294967295), so eleven are refused, as is a
    // suffix after the extension.
    for (const char* other : {"notes.mp4", "12.mp4.part3", "12.api", ".mp4", "12345678901.mp4", "1a.mp4"})
        EXPECT_FALSE(IsCacheFileName(other, "mp4")) << other;
}
