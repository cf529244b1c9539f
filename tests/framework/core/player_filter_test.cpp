/*
 * Checks how the player filter decides whether the game may be entered, from the device's language
 * and region and then from the country an IP endpoint reports. Locale names are parsed first on
 * their own. The filter cases then run in a real scene against a local HTTP server, with the
 * locale, the reachability and the enter action replaced by the case's own. The last test covers
 * what entering does to scenes: the resident boot scene gives way to the one with build index 1.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "framework/core/player_filter.h"
#include "framework/core/utility.h"
#include "platform/device/device_locale.h"
#include "support/test_http_server.h"

using Orvane::OrvanePlayerFilter;
using platform::ParseLocale;
using Decision = OrvanePlayerFilter::Decision;

TEST(DeviceLocale, ParsesLanguageAndRegionFromLocaleNames) {
    using L = platform::SystemLanguage;
    struct Case {
        const char* name;
        L language;
        const char* region;
    };
    // Regions come back in lower case, and an encoding such as ".UTF-8" or a modifier such as
    // "@euro" is dropped. For Chinese the region selects the script, and without one the plain
    // language is given. A region that is not letters, as in "en_123", is left out while the
    // language is kept.
    const Case cases[] = {
        {"en_TW.UTF-8", L::English, "tw"},
        {"zh_CN.UTF-8", L::ChineseSimplified, "cn"},
        {"zh_TW", L::ChineseTraditional, "tw"},
        {"zh", L::Chinese, nullptr},
        {"fr_FR@euro", L::French, "fr"},
        {"C", L::Unknown, nullptr},
        {"", L::Unknown, nullptr},
        {"en_123", L::English, nullptr},
    };
    for (const Case& c : cases) {
        const auto l = ParseLocale(c.name);
        EXPECT_EQ(l.language, c.language) << c.name;
        EXPECT_EQ(l.region.has_value(), c.region != nullptr) << c.name;
        // Compared only when both exist; a mismatch in presence was reported by the line above,
        // and reading an empty optional must be avoided.
        if (c.region && l.region) {
            EXPECT_EQ(*l.region, c.region) << c.name;
        }
    }
}

namespace {

struct FilterCase {
    const char* label;
    const char* locale;
    bool online;
    const char* ipAnswer; // body of the IP endpoint; null: the route is absent (404)
    Decision expected;
    // Tells apart the two ways to a decision: the locale or a missing network can settle it with
    // no request sent, while other cases need the answer.
    bool expectIpRequest;
};

class PlayerFilter : public ::testing::TestWithParam<FilterCase> {};

} // namespace

TEST_P(PlayerFilter, DecidesByLanguageRegionAndIpCountry) {
    const FilterCase& c = GetParam();
    eng::test::TestHttpServer server;
    if (c.ipAnswer) {
        // The route handler keeps its own copy of the body, since it runs later, when the server
        // answers.
        const std::string body = c.ipAnswer;
        server.route("/ip", [body](const eng::test::HttpRequest&, eng::test::HttpConnection& conn) {
            conn.respond(200, body, "Content-Type: application/json\r\n");
        });
    }
    eng::Engine engine;
    eng::WebRequests web(engine);
    Orvane::Utility::Reset();
    Orvane::Utility::SetReachability([online = c.online] { return online; });
    bool entered = false;
    eng::SceneRegistry::global().add("FilterBoot", 0, [&](eng::Scene& s) {
        // The hooks are set inside the scene builder, before the first tick, so the filter never
        // uses its own endpoint, locale or enter action. Here entering only sets a flag and loads
        // no scene.
        auto* f = s.create("PlayerFilter")->add<OrvanePlayerFilter>();
        f->IPSite = server.url("/ip");
        f->locale = [locale = std::string(c.locale)] { return ParseLocale(locale); };
        f->enterGame = [&entered] { entered = true; };
    });
    eng::Scene* boot = engine.scenes().loadImmediate("FilterBoot");
    auto* filter = boot->findComponent<OrvanePlayerFilter>();
    // The request runs on real time: tick until decided, for at most a few real seconds.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The short sleep gives the server time to answer between frames. If no decision comes within
    // the limit, the loop ends and the check below fails on Pending instead of hanging.
    while (filter->decision() == Decision::Pending && std::chrono::steady_clock::now() < give_up) {
        engine.tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(filter->decision(), c.expected) << c.label;
    EXPECT_EQ(entered, c.expected == Decision::Entered) << c.label;
    // A request to the absent route is still recorded by the server, so the case without a route
    // expects one although it gets a 404.
    EXPECT_EQ(!server.requests().empty(), c.expectIpRequest) << c.label;
    Orvane::Utility::Reset();
}

// Chinese as the language or "cn" as the region stops the player before any request, even for
// zh_TW. Otherwise the reported country must equal CN as a whole, so "ACNE" enters. An answer that
// is missing, unreadable or has no country lets the player in, and so does having no network.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerFilter,
    ::testing::Values(
        FilterCase{"EnglishTaiwanEnters", "en_TW.UTF-8", true, R"({"country_code":"TW"})", Decision::Entered,
                   true},
        FilterCase{"ChineseLanguageStops", "zh_TW.UTF-8", true, R"({"country_code":"TW"})", Decision::Stopped,
                   false},
        FilterCase{"RegionCnStops", "en_CN.UTF-8", true, R"({"country_code":"US"})", Decision::Stopped,
                   false},
        FilterCase{"IpCountryCnStops", "en_US.UTF-8", true, R"({"country_code":"CN","city":"x"})",
                   Decision::Stopped, true},
        FilterCase{"IpCountryOnlyContainingCnEnters", "en_US.UTF-8", true, R"({"country_code":"ACNE"})",
                   Decision::Entered, true},
        FilterCase{"AnswerWithoutCountryEnters", "en_US.UTF-8", true, R"({"ip":"1.2.3.4"})",
                   Decision::Entered, true},
        FilterCase{"GarbageAnswerEnters", "en_US.UTF-8", true, "<html>", Decision::Entered, true},
        FilterCase{"NoEndpointRouteEnters", "en_US.UTF-8", true, nullptr, Decision::Entered, true},
        FilterCase{"NoNetworkSkipsTheIpCheck", "en_US.UTF-8", false, R"({"country_code":"CN"})",
                   Decision::Entered, false}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.label); });

TEST(BootScene, EnteringReplacesTheBootSceneWithBuildIndexOne) {
    eng::Engine engine;
    eng::SceneRegistry::global().add("BootForReplace", 0, [](eng::Scene& s) { s.create("Gate"); });
    eng::SceneRegistry::global().add("ResidentAfterBoot", 1, [](eng::Scene& s) { s.create("GameManager"); });
    eng::Scene* boot = engine.scenes().loadImmediate("BootForReplace");
    // The boot scene has to be the resident one, because that is the scene the call below
    // replaces.
    engine.scenes().setResident(boot);
    Orvane::LoadSceneReplacingResident(engine, 1);
    // The change of scene may take more than one frame, so a few are run before looking.
    for (int i = 0; i < 5; ++i)
        engine.tick(1.0 / 60.0);
    // Exactly one scene left shows that the boot scene was unloaded and not just covered by the
    // new one.
    ASSERT_EQ(engine.scenes().loaded().size(), 1u);
    EXPECT_EQ(engine.scenes().resident()->name(), "ResidentAfterBoot");
    EXPECT_EQ(engine.scenes().active()->name(), "ResidentAfterBoot");
}
