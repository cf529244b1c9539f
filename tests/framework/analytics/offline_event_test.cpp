/*
 * Exercises the queue that holds events for a later replay, and its trip through stored JSON text.
 * Adding an event splits its parameters into parallel lists of names, types and texts, and
 * GetParams joins them into typed values again. The limit of fifty events drops the oldest first,
 * both when adding and when loading.
 */
#include <gtest/gtest.h>

#include "data/log_capture.h"
#include "framework/analytics/offline_event.h"

using Orvane::Analytics::EventParams;
using Orvane::Analytics::OfflineEvent;
using Orvane::Analytics::OfflineEventHandler;
using Orvane::Analytics::ParamValue;
using Type = OfflineEvent::eValueType;

TEST(OfflineQueue, FiftyOneEventsKeepTheSecondToTheLast) {
    OfflineEventHandler q;
    // Counting from 1 makes each name its place in the order, so the 51st add pushes out E1.
    for (int i = 1; i <= 51; ++i)
        q.AddEvent(true, "E" + std::to_string(i), nullptr);
    ASSERT_EQ(q.events.size(), 50u);
    EXPECT_EQ(q.events.front().eName, "E2");
    EXPECT_EQ(q.events.back().eName, "E51");
}

TEST(OfflineQueue, EveryValueTypeComesBackAsItsOwnTypeThroughTheStoredText) {
    // 1 << 40 does not fit 32 bits, and 1.5 and 0.25 are exact in binary, so the checks below can
    // compare with plain equality.
    const EventParams sent{{"s", "text"}, {"i", 7},    {"l", int64_t{1} << 40},
                           {"f", 1.5f},   {"d", 0.25}, {"b", true}};
    OfflineEventHandler q;
    q.AddEvent(false, "typed", &sent);
    const OfflineEvent& e = q.events[0];
    EXPECT_EQ(e.values, (std::vector<std::string>{"text", "7", "1099511627776", "1.5", "0.25", "true"}));
    EXPECT_EQ(e.types, (std::vector<Type>{Type::STRING, Type::INT, Type::LONG, Type::FLOAT, Type::DOUBLE,
                                          Type::STRING}));

    const OfflineEventHandler back = OfflineEventHandler::FromJsonText(q.ToJsonText());
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_FALSE(back.events[0].normal);
    const EventParams p = back.events[0].GetParams();
    // std::get throws when the variant holds another type, so these lines check the type as well
    // as the value.
    EXPECT_EQ(std::get<std::string>(*p.Find("s")), "text");
    EXPECT_EQ(std::get<int32_t>(*p.Find("i")), 7);
    EXPECT_EQ(std::get<int64_t>(*p.Find("l")), int64_t{1} << 40);
    EXPECT_EQ(std::get<float>(*p.Find("f")), 1.5f);
    EXPECT_EQ(std::get<double>(*p.Find("d")), 0.25);
    EXPECT_EQ(std::get<std::string>(*p.Find("b")), "true"); // a boolean travels as text
}

TEST(OfflineQueue, AnEventWithoutParametersStoresNoParameterLists) {
    OfflineEventHandler q;
    q.AddEvent(true, "FIRST_LAUNCH", nullptr);
    const EventParams none;
    q.AddEvent(true, "EMPTY", &none);
    // A null pointer and an empty parameter set store the same, and the exact text also fixes the
    // order of the fields.
    EXPECT_EQ(q.ToJsonText(),
              R"({"events":[{"normal":true,"eName":"FIRST_LAUNCH"},{"normal":true,"eName":"EMPTY"}]})");
}

TEST(OfflineQueue, AValueThatNoLongerParsesAsItsTypeIsReplayedAsText) {
    // Filled by hand, because AddEvent would derive the types from the values and they could not
    // disagree.
    OfflineEvent e;
    e.eName = "x";
    e.pName = {"n", "f"};
    e.types = {Type::INT, Type::FLOAT};
    e.values = {"12abc", "oops"};
    const EventParams p = e.GetParams();
    // A number at the start is not enough: 12abc must not become 12.
    EXPECT_EQ(std::get<std::string>(*p.Find("n")), "12abc");
    EXPECT_EQ(std::get<std::string>(*p.Find("f")), "oops");
}

TEST(OfflineQueue, BrokenStoredTextGivesAnEmptyQueueAndBrokenEventsAreSkippedAlone) {
    // A null logged means the log is not checked for that case.
    struct Case {
        const char* text;
        size_t kept;
        const char* logged;
    } cases[] = {
        {"", 0, nullptr},
        {"not json", 0, "not a queue"},
        {R"([1,2])", 0, "not a queue"},
        {R"({"events":[{"eName":"ok"},{"eName":""},{"normal":"yes","eName":"x"}]})", 1, "skipped"},
        {R"({"events":[{"eName":"a","pName":["p"],"types":[4,4],"values":["1"]}]})", 0, "differ in length"},
        {R"({"events":[{"eName":"a","pName":["p"],"types":[99],"values":["1"]}]})", 1, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        const OfflineEventHandler q = OfflineEventHandler::FromJsonText(c.text);
        EXPECT_EQ(q.events.size(), c.kept) << c.text;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.text << "\n" << log.all();
        }
    }
    // An unknown type number reads as text.
    const OfflineEventHandler q = OfflineEventHandler::FromJsonText(cases[5].text);
    EXPECT_EQ(std::get<std::string>(*q.events[0].GetParams().Find("p")), "1");
}

TEST(OfflineQueue, AStoredQueueLongerThanTheLimitKeepsTheNewest) {
    // Written as JSON directly, since AddEvent would already have trimmed the queue.
    eng::Json events = eng::Json::array();
    for (int i = 0; i < 60; ++i)
        events.push_back({{"eName", "E" + std::to_string(i)}});
    const OfflineEventHandler q = OfflineEventHandler::FromJsonText(eng::Json{{"events", events}}.dump());
    ASSERT_EQ(q.events.size(), 50u);
    // Of E0 to E59 the ten oldest go, which leaves E10 in front.
    EXPECT_EQ(q.events.front().eName, "E10");
}
