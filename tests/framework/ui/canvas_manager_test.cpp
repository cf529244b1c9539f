/*
 * These tests drive the static CanvasManager through a real engine. The fixture registers screen
 * templates and a scene holding the manager, and opens "Bg" as the first screen, so each fixture
 * test begins with one Background screen open. Tests then push and pop screens by id and check
 * stack order, instance reuse and back-key calls, moving time on with frames(). The loading text
 * at the end is checked without the fixture, through a static function of time.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "framework/analytics/tracking_manager.h"
#include "framework/ui/canvas_manager.h"
#include "framework/ui/system_loading_popup.h"

using namespace Orvane::UI;

namespace {

// A screen that counts what the stack does to it.
class CountingScreen : public UIMenuOf<CountingScreen> {
  public:
    int inits = 0;
    int backs = 0;
    InitParams last;
    void Init(const InitParams& p) override {
        ++inits;
        last = p;
    }
    // Only counts, so the screen stays on top and a held key can reach it again and again.
    void HandleSafeChoice() override { ++backs; }
};

// Registers under the same "StackTest/" prefix that SetUp gives to CanvasManager::Init, so that
// pushing "MenuA" finds "StackTest/MenuA". The builder holds copies of id and layer because it
// runs after this function has returned.
void addScreen(const std::string& id, eUILayer layer) {
    eng::Resources::global().addTemplate("StackTest/" + id, [id, layer] {
        auto root = std::make_unique<eng::SceneObject>(id);
        root->add<eng::RectTransform>()->stretch();
        root->add<CountingScreen>()->UILayer_ = layer;
        return root;
    });
}

class Stack : public ::testing::Test {
  protected:
    // Init comes last: it opens "Bg" from its template, and the manager it works with is created
    // by loading the scene.
    void SetUp() override {
        addScreen("Bg", eUILayer::Background);
        addScreen("MenuA", eUILayer::Menu);
        addScreen("MenuB", eUILayer::Menu);
        addScreen("PopA", eUILayer::Popup);
        addScreen("PopB", eUILayer::Popup);
        addScreen("Top", eUILayer::AlwaysOnTop);
        eng::SceneRegistry::global().add("StackTest", 1,
                                         [](eng::Scene& s) { s.create("UICanvas")->add<CanvasManager>(); });
        scene = engine.scenes().loadImmediate("StackTest");
        engine.scenes().setResident(scene);
        CanvasManager::Init("StackTest/", "Bg");
    }
    CountingScreen* push(const std::string& id, const InitParams& p = {}) {
        // Null when nothing was opened, since the cast passes a null pointer through.
        return dynamic_cast<CountingScreen*>(CanvasManager::Push(id, p));
    }
    // Lists ids from the bottom of the layer to the top: PopA pushed before PopB gives {PopA,
    // PopB}.
    std::vector<std::string> ids(eUILayer layer) {
        std::vector<std::string> out;
        for (auto* s : CanvasManager::OpenedInLayer(layer))
            out.push_back(s->UIIdentifier);
        return out;
    }
    // Steps of 1/60 s, so 30 frames are half a second.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(1.0 / 60.0);
    }

    eng::Engine engine;
    eng::Scene* scene = nullptr;
};

} // namespace

TEST_F(Stack, AMenuClosesEveryPopupTopFirstWhilePopupsStack) {
    push("MenuA");
    push("PopA");
    push("PopB");
    EXPECT_EQ(ids(eUILayer::Popup), (std::vector<std::string>{"PopA", "PopB"}));
    EXPECT_TRUE(CanvasManager::IsPopupShown());
    std::vector<std::string> popped;
    // Attached just before the second menu is pushed, so it records the closings that this push
    // causes and no earlier ones.
    const int id =
        CanvasManager::EventOnMenuPopped.add([&](BaseUIMenu* s) { popped.push_back(s->UIIdentifier); });
    push("MenuB");
    // The handler holds a reference to a local, so it must be gone before the test returns.
    CanvasManager::EventOnMenuPopped.remove(id);
    EXPECT_EQ(popped, (std::vector<std::string>{"PopB", "PopA"}));
    EXPECT_TRUE(ids(eUILayer::Popup).empty());
    EXPECT_EQ(ids(eUILayer::Menu), (std::vector<std::string>{"MenuA", "MenuB"}));
    // With nothing open in AlwaysOnTop or Popup, the search from the top comes down to the newer
    // menu.
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::AlwaysOnTop)->UIIdentifier, "MenuB");
}

TEST_F(Stack, AClosedScreenIsReusedWithInitAgainAndItsActiveTimeReset) {
    CountingScreen* a = push("MenuA", {7});
    frames(30);
    // 30 frames give 0.5 s; the tolerance is a little more than one frame.
    EXPECT_NEAR(a->MenuActiveTime, 0.5f, 0.02f);
    auto* tracking = Orvane::Analytics::TrackingManager::I();
    ASSERT_NE(tracking, nullptr);
    // Counted before the close, so events already waiting do not matter and exactly one more is
    // expected.
    const size_t queued = tracking->offlineEventData.events.size();
    EXPECT_TRUE(CanvasManager::Pop("MenuA"));
    EXPECT_FALSE(a->object()->activeSelf());
    // The close of a menu reports how long it was on top (queued: this run has no
    // analytics service to give the installation identifier).
    const auto& events = tracking->offlineEventData.events;
    ASSERT_EQ(events.size(), queued + 1);
    EXPECT_EQ(events.back().eName, "MENU");
    const Orvane::Analytics::EventParams params = events.back().GetParams();
    EXPECT_EQ(std::get<std::string>(*params.Find("name")), "MenuA");
    EXPECT_NEAR(std::get<float>(*params.Find("time")), 0.5f, 0.02f);
    CountingScreen* again = push("MenuA", {8});
    // The same pointer with a second Init shows that the closed instance was kept and set up again
    // with the new parameters.
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->inits, 2);
    EXPECT_EQ(std::any_cast<int>(again->last[0]), 8);
    EXPECT_EQ(again->MenuActiveTime, 0);
    // Only the top menu's time runs.
    CountingScreen* b = push("MenuB");
    frames(6);
    EXPECT_EQ(a->MenuActiveTime, 0);
    EXPECT_GT(b->MenuActiveTime, 0);
}

TEST_F(Stack, PushingAnOpenScreenAgainOpensASecondInstance) {
    CountingScreen* a = push("PopA");
    CountingScreen* a2 = push("PopA");
    EXPECT_NE(a, a2);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 2);
    // Only a closed instance is reused. With two open under one id, the lookup returns the one
    // pushed first.
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("PopA"), a);
}

TEST_F(Stack, ClosingWhatIsNotOpenReportsFalse) {
    EXPECT_FALSE(CanvasManager::Pop("PopA"));
    CountingScreen* a = push("PopA");
    a->Pop();
    EXPECT_FALSE(CanvasManager::PopSelf(a, false)); // closed, and its layer empty
    push("PopB");
    EXPECT_FALSE(CanvasManager::PopSelf(a, false)); // closed, layer not empty
    // A closed instance from GetMenu: Pop does nothing.
    BaseUIMenu* cached = CanvasManager::GetMenu("MenuA", true);
    ASSERT_NE(cached, nullptr);
    EXPECT_FALSE(cached->object()->activeSelf());
    cached->Pop();
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 0);
    // Asking without creating still finds the instance, so the Pop above did not discard it.
    EXPECT_EQ(CanvasManager::GetMenu("MenuA", false), cached);
}

TEST_F(Stack, AMissingTemplateOpensNothing) {
    EXPECT_EQ(CanvasManager::Push("NoSuchScreen"), nullptr);
    EXPECT_EQ(CanvasManager::GetMenu("NoSuchScreen", true), nullptr);
    EXPECT_EQ(CanvasManager::GetAllOpenedUI().size(), 1u); // just the first screen
}

// GetCurrentMenu falls through to lower layers and finds "Bg", while GetCurrentMenuByLayer looks
// in the asked layer alone. A popup lies above Menu, so it is not found from there.
TEST_F(Stack, CurrentMenuLooksDownFromTheLayerAsked) {
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu)->UIIdentifier, "Bg");
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(eUILayer::Menu), nullptr);
    CanvasManager::Pop("Bg");
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu), nullptr);
    push("PopA");
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu), nullptr);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup)->UIIdentifier, "PopA");
}

TEST_F(Stack, HoldingBackRepeatsTheTopScreensBackActionEveryPointOneFiveSeconds) {
    push("MenuA");
    CountingScreen* pop = push("PopA");
    engine.input().queueKey("escape", eng::Phase::Down);
    frames(60);
    // One call every 0.15 s puts 0.15, 0.30 and so on to 0.90 inside the second: six calls, or
    // seven if the press itself counts at once.
    EXPECT_GE(pop->backs, 6);
    EXPECT_LE(pop->backs, 7);
    engine.input().queueKey("escape", eng::Phase::Up);
    frames(30);
    // Read half a second after the release, when repeats should have ended.
    const int held = pop->backs;
    // The cover swallows the key; real time paces it, so a frozen game still answers.
    CanvasManager::ShowSystemLoadingPopup(true);
    EXPECT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
    engine.input().queueKey("escape", eng::Phase::Down);
    frames(30);
    EXPECT_EQ(pop->backs, held);
    CanvasManager::ShowSystemLoadingPopup(false);
    // The key is still down from under the cover, so no new press is queued. Half a second of
    // frames holds three full intervals, 0.45 s.
    engine.time().timeScale = 0;
    frames(30);
    EXPECT_GE(pop->backs, held + 3);
}

TEST_F(Stack, ScreensSitInTheirLayerContainersTopmostLast) {
    CountingScreen* a = push("PopA");
    CountingScreen* b = push("PopB");
    eng::SceneObject* popupLayer = a->object()->parent();
    EXPECT_EQ(popupLayer->name(), "Popup");
    EXPECT_EQ(popupLayer->parent()->name(), "UI");
    EXPECT_GT(b->object()->siblingIndex(), a->object()->siblingIndex());
    b->Pop();
    a->Pop();
    push("PopB");
    // The old pointer b is valid for this check because the push reopens the closed instance. It
    // must again come after a, which was closed last.
    EXPECT_GT(b->object()->siblingIndex(), a->object()->siblingIndex());
}

// Each text lasts one second: 2.5 falls in the third, and 3.2 wraps round to 0.2, the first.
// Trailing spaces keep every text ten characters long.
TEST(SystemLoadingPopup, TheWaitTextCyclesEveryThreeSeconds) {
    const struct {
        double t;
        const char* text;
    } cases[] = {
        {0, "Loading.  "}, {0.99, "Loading.  "}, {1, "Loading.. "}, {2.5, "Loading..."}, {3.2, "Loading.  "}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemLoadingPopup::WaitTextAt(c.t), c.text) << c.t;
}
