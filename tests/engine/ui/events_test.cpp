/*
 * Sends mouse and touch input through a whole UI and checks which element receives it and what it
 * reports. Each test builds canvases and elements, runs a frame so that they are laid out and on
 * screen, then presses, moves and releases at canvas positions. Results are read from click
 * counters, from a log of handler calls or from the state of the widgets. Hit order, group flags,
 * drag handling and the rule that a press belongs to what was visible at that moment are all
 * covered this way.
 */
#include "ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

namespace {

// Writes every pointer event it receives into a shared log.
struct Recorder : ComponentOf<Recorder>,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  DragHandler {
    // The handlers write through this without a check, so it must be set before the first event
    // arrives.
    std::string* log = nullptr;
    void onPointerDown(const PointerEvent&) override { *log += "down,"; }
    void onPointerUp(const PointerEvent&) override { *log += "up,"; }
    void onPointerClick(const PointerEvent&) override { *log += "click,"; }
    void onBeginDrag(const PointerEvent&) override { *log += "begin,"; }
    // Logs only the horizontal movement since the last drag event, cut to a whole number, so a
    // vertical drag reads as drag0.
    void onDrag(const PointerEvent& e) override {
        *log += "drag" + std::to_string(static_cast<int>(e.delta.x)) + ",";
    }
    void onEndDrag(const PointerEvent&) override { *log += "end,"; }
};

using EventsTest = UiFixture;

} // namespace

TEST_F(EventsTest, TheCanvasSortedHigherTakesTheClickWhereCanvasesOverlap) {
    int a = 0, b = 0;
    SceneObject* ca = canvas("A", 0);
    SceneObject* cb = canvas("B", 1);
    button(ca, "ButtonA", {100, 100}, {400, 400}, &a);
    button(cb, "ButtonB", {300, 300}, {400, 400}, &b);
    frame();
    // A spans 100 to 500 and B 300 to 700 on both axes, so they share 300 to 500.
    click(px(400, 400)); // both overlap here
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    click(px(150, 150)); // only A
    EXPECT_EQ(a, 1);
    // Sort order 2 now beats B's 1, so the same point goes to A.
    ca->get<Canvas>()->sortOrder = 2;
    click(px(400, 400));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // A disabled canvas neither draws nor takes presses.
    ca->setActive(false);
    click(px(400, 400));
    EXPECT_EQ(b, 2);
}

TEST_F(EventsTest, EqualSortOrdersFollowSceneOrderAndLaterSiblingsSitOnTop) {
    int a = 0, b = 0, c = 0;
    SceneObject* first = canvas("First");
    SceneObject* second = canvas("Second");
    // The button on the second canvas is created first, so the outcome depends on the order of the
    // canvases and not on when the buttons were made.
    button(second, "InSecond", {0, 0}, {300, 300}, &c);
    Button* ba = button(first, "Lower", {0, 0}, {300, 300}, &a);
    Button* bb = button(first, "Upper", {0, 0}, {300, 300}, &b);
    frame();
    click(px(100, 100));
    EXPECT_EQ(c, 1); // the later canvas in the scene is on top
    second->setActive(false);
    click(px(100, 100));
    EXPECT_EQ(b, 1);
    // The first sibling is drawn first and so lies at the bottom, which leaves Lower on top for
    // the next click.
    bb->object()->setAsFirstSibling();
    click(px(100, 100));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The draw order follows: the element drawn last is the one that takes hits.
    const DrawList2D& list = ui.drawList();
    // Two buttons of four vertices each; the inactive canvas adds nothing.
    ASSERT_EQ(list.vertices.size(), 8u);
    // Lower is now the last one drawn, so its new colour must turn up in the very last vertex.
    ba->object()->get<UIImage>()->color = {1, 0, 0, 1};
    frame();
    EXPECT_EQ(ui.drawList().vertices.back().color, packColor({1, 0, 0, 1}));
}

TEST_F(EventsTest, AnInvisibleNonInteractableGroupNeitherTakesNorStopsTheClick) {
    int below = 0, inGroup = 0;
    SceneObject* root = canvas("Canvas");
    button(root, "Below", {0, 0}, {500, 500}, &below);
    SceneObject* fade = box(root, "Fade", {0, 0}, {0, 0}, {1080, 1920}); // full-screen raycast image
    auto* group = fade->add<CanvasGroup>();
    group->alpha = 0;
    // This flag alone takes the whole group out of hit testing, its full-screen image included, so
    // the press reaches the button behind it.
    group->interactable = false;
    button(fade, "InGroup", {0, 0}, {500, 500}, &inGroup);
    frame();
    click(px(100, 100));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(inGroup, 0);
    EXPECT_EQ(ui.raycast(px(100, 100)), root->findChild("Below"));

    // Interactable but not blocking: the same.
    group->interactable = true;
    group->blocksRaycasts = false;
    click(px(100, 100));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(inGroup, 0);

    // A blocking, interactable group takes the press even at alpha 0 (a fade in progress).
    group->blocksRaycasts = true;
    click(px(100, 100));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(inGroup, 1);
    // This point lies outside both 500 pixel buttons, so only the group's own image can be hit,
    // and it has no click to fire.
    click(px(700, 700)); // its full-screen image swallows presses elsewhere
    EXPECT_EQ(below, 2);
    EXPECT_EQ(inGroup, 1);
}

TEST_F(EventsTest, ANonInteractableButtonSwallowsThePressButFiresNothing) {
    int below = 0, top = 0;
    SceneObject* root = canvas("Canvas");
    button(root, "Below", {0, 0}, {500, 500}, &below);
    Button* b = button(root, "Top", {0, 0}, {500, 500}, &top);
    b->interactable = false;
    frame();
    click(px(100, 100));
    // The sum covers both failures at once: the disabled button firing, and the press falling
    // through to the one below.
    EXPECT_EQ(below + top, 0);
    EXPECT_FALSE(UISystem::isInteractable(*b->object()));
    b->interactable = true;
    click(px(100, 100));
    EXPECT_EQ(top, 1);
}

TEST_F(EventsTest, DragsBeginPastTheThresholdAndEndOnRelease) {
    std::string log;
    SceneObject* root = canvas("Canvas");
    box(root, "Area", {0, 0}, {0, 0}, {1000, 1000})->add<Recorder>()->log = &log;
    frame();
    press(px(500, 500));
    moveTo(px(505, 500)); // under 10 px: still a press
    EXPECT_EQ(log, "down,");
    // 15 pixels from the press passes the threshold. The first delta is still measured from the
    // previous position, 505, so it reads 10 and not 15.
    moveTo(px(515, 500));
    moveTo(px(535, 500));
    release(px(535, 500));
    // This element handles both clicks and drags itself, so letting go over it still counts as a
    // click, reported between up and the drag's end.
    EXPECT_EQ(log, "down,begin,drag10,drag20,up,click,end,");

    // Dragged off and released outside the element: up and the drag's end, but no click.
    log.clear();
    press(px(500, 500));
    // No move comes first, so the release itself has to begin the drag and deliver the whole 550
    // pixels before ending it.
    release(px(1050, 1500));
    EXPECT_EQ(log, "down,begin,drag550,up,end,");
}

TEST_F(EventsTest, DraggingAListCancelsTheClickOfTheButtonPressed) {
    int clicks = 0;
    std::string log;
    SceneObject* root = canvas("Canvas");
    SceneObject* list = box(root, "List", {0, 0}, {0, 0}, {1080, 1000});
    list->add<Recorder>()->log = &log; // a drag handler above the button
    SceneObject* btn = box(list, "Btn", {0, 0}, {100, 100}, {300, 200});
    btn->add<Button>()->onClick.add([&] { ++clicks; });
    frame();
    press(px(200, 200));
    // 60 pixels down passes the threshold yet stays over the button, which spans 100 to 300
    // vertically, so only the drag can be what cancels the click.
    moveTo(px(200, 260));
    release(px(200, 260));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(btn->get<Button>()->isPressed());
    // The press belonged to the button, so the list logs neither down nor up, only the drag it
    // took over.
    EXPECT_EQ(log, "begin,drag0,end,");
    // The cancelled press must leave nothing behind: a plain click works again.
    click(px(200, 200));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, TouchesAreSeparatePointersAndADownUpInOneFrameClicks) {
    int a = 0, b = 0;
    SceneObject* root = canvas("Canvas");
    button(root, "A", {0, 0}, {300, 300}, &a);
    button(root, "B", {600, 0}, {300, 300}, &b);
    frame();
    // Different ids keep the two fingers apart, so each has its own pressed element and both
    // buttons click on release.
    engine.input().queueTouch(Phase::Down, px(100, 100), 1);
    engine.input().queueTouch(Phase::Down, px(700, 100), 2);
    frame();
    engine.input().queueTouch(Phase::Up, px(100, 100), 1);
    engine.input().queueTouch(Phase::Up, px(700, 100), 2);
    frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The driver's click: pressed and released before one frame runs.
    engine.input().queueMouse(0, Phase::Down, px(100, 100));
    // Both events are queued before the frame, so they must be handled in order; keeping only the
    // final state would lose the click.
    engine.input().queueMouse(0, Phase::Up, px(100, 100));
    frame();
    EXPECT_EQ(a, 2);
}

TEST_F(EventsTest, APressGoesOnlyToWhatWasOnScreenWhenTheFingerCameDown) {
    int under = 0, popup = 0;
    SceneObject* root = canvas("Canvas");
    button(root, "TapToPlay", {0, 0}, {1080, 1000}, &under);
    frame();
    // A popup that opens in the frame the press arrives: the player never saw it there.
    const auto openPopup = [&] {
        SceneObject* o = canvas("Popup", 5);
        button(o, "Buy", {200, 200}, {600, 300}, &popup);
        return o;
    };
    // The pointer already rests on the spot before the popup exists, so the later press brings no
    // movement with it.
    engine.input().queueMouse(0, Phase::Move, px(400, 300));
    frame();
    SceneObject* offer = openPopup();
    // No frame runs between opening the popup and this press, so the popup has not been shown yet
    // when the press is handled.
    engine.input().queueMouse(0, Phase::Down, px(400, 300));
    frame();
    release(px(400, 300));
    EXPECT_EQ(popup, 0);
    // The button beneath does not get the click either, because the popup covers it by the time of
    // the release.
    EXPECT_EQ(under, 0);
    // Once it has been on screen, it takes clicks.
    click(px(400, 300));
    EXPECT_EQ(popup, 1);
    destroy(offer);
    frame();

    // Pressed before the popup opened, released over its button: nothing clicks.
    press(px(400, 300));
    openPopup();
    frame();
    // A click needs press and release on the same element. The press was on TapToPlay and the
    // release is over Buy, so both counts stay as they were.
    release(px(400, 300));
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(EventsTest, TogglesReportEachChangeOnce) {
    SceneObject* root = canvas("Canvas");
    SceneObject* t = box(root, "Toggle", {0, 0}, {0, 0}, {200, 200});
    SceneObject* check = box(t, "Check", {0.5f, 0.5f}, {0, 0}, {100, 100}, true);
    auto* toggle = t->add<Toggle>();
    toggle->graphic = check->get<UIImage>();
    std::vector<bool> changes;
    toggle->onValueChanged.add([&](bool on) { changes.push_back(on); });
    frame();
    // A toggle starts off and shows that by disabling its graphic's image, not by hiding the whole
    // object.
    EXPECT_FALSE(check->get<UIImage>()->enabled());
    click(px(50, 50));
    click(px(50, 50));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->setIsOn(false); // no change, no report
    // The value and the check mark change, but no listener is told.
    toggle->setIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(check->get<UIImage>()->enabled());
    // Going from the silently set on to off is a real change, so it is reported even though the
    // last report was also false.
    toggle->setIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
    toggle->interactable = false;
    click(px(50, 50));
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(EventsTest, AButtonTintsWhilePressedAndAListenerCanRemoveItself) {
    SceneObject* root = canvas("Canvas");
    int clicks = 0;
    Button* b = button(root, "B", {0, 0}, {300, 300}, &clicks);
    int once = 0;
    int id = 0;
    // The id is known only after add() returns, so the lambda captures it by reference and reads
    // it when the click comes.
    id = b->onClick.add([&] {
        ++once;
        // This removes a listener while the click is still being delivered, which must not upset
        // the button's other listener: it counts both clicks, this one only the first.
        b->onClick.remove(id);
    });
    frame();
    press(px(100, 100));
    EXPECT_TRUE(b->isPressed());
    // The press tints the button's image, and the release has to bring the normal colour back.
    EXPECT_EQ(b->object()->get<UIImage>()->tint, b->pressedColor);
    release(px(100, 100));
    click(px(100, 100));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(b->object()->get<UIImage>()->tint, b->normalColor);
}
