// The window front end without a display: event translation and the clean failure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/presenter.h"
#include "engine/render/sdl_events.h"

using namespace eng;

TEST(SdlKeys, NamesTheGameUses) {
    // Two keys may share a name, as both Enter keys do, and a key without a name gives an empty
    // string, not null.
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_KP_ENTER, "return"},
        {SDLK_BACKQUOTE, "`"},
        {SDLK_F1, ""},
        {SDLK_LSHIFT, ""},
    };
    for (const auto& [key, name] : table)
        EXPECT_EQ(sdl::keyName(key), name) << key;
}

namespace {
// Feeds hand-made SDL events through the translation. The context is built from the input and
// focus members, so they must be declared before it, and the tests read the results back from
// them.
struct EventTest : ::testing::Test {
    Input input;
    sdl::FocusState focus;
    // A 360x640 window showing a 720x1280 frame letterboxed into its middle 80% width.
    sdl::EventContext ctx{input, 360, 640, 720, 1280, {0.1f, 0.0f, 0.8f, 1.0f}, focus};
    SDL_Event ev{};

    sdl::EventResult finger(Uint32 type, SDL_FingerID id, float x, float y) {
        // SDL_Event is a union, so it is zeroed first to keep fields of an earlier event from
        // being read as part of this one.
        ev = {};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        return sdl::feed(ev, ctx);
    }
    sdl::EventResult window(Uint8 what) {
        ev = {};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        return sdl::feed(ev, ctx);
    }
};
} // namespace

TEST_F(EventTest, FingersInNormalisedWindowUnitsBecomeFramePixels) {
    // The viewport starts at 0.1 and is 0.8 wide, so x = 0.5 maps to (0.5 - 0.1) / 0.8 * 720 =
    // 360.
    finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 12, 0.1f, 0.25f);
    // Events wait in a queue until beginFrame(), so the state is read only after it.
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2u);
    EXPECT_NEAR(input.touch(0).position.x, 360, 1e-3f);
    EXPECT_NEAR(input.touch(0).position.y, 640, 1e-3f);
    EXPECT_NEAR(input.touch(1).position.x, 0, 1e-3f) << "the letterbox edge is the frame's left";
    EXPECT_NEAR(input.touch(1).position.y, 320, 1e-3f);
    EXPECT_TRUE(input.pointerPressed());
    // The right edge of the letterbox, (0.9 - 0.1) / 0.8 = 1, is the full frame width of 720.
    finger(SDL_FINGERMOTION, 12, 0.9f, 0.25f);
    finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
    input.beginFrame();
    EXPECT_NEAR(input.touch(1).position.x, 720, 1e-3f);
    // A lifted finger stays in the list for the frame that reports its end, so index 1 still means
    // the second finger.
    EXPECT_TRUE(input.touch(0).ended);
}

TEST_F(EventTest, MouseInWindowUnitsAndTouchCopiesSkipped) {
    ev = {};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    // The mouse comes in window units, not as fractions: 180 of 360 is the middle, so 360 in the
    // frame, and 160 of 640 is a quarter, so 320.
    ev.button.x = 180;
    ev.button.y = 160;
    sdl::feed(ev, ctx);
    ev.button.which = SDL_TOUCH_MOUSEID; // SDL's mouse copy of a touch
    // Another button than before, so that a copy wrongly let through would show up as button 1.
    ev.button.button = SDL_BUTTON_RIGHT;
    sdl::feed(ev, ctx);
    input.beginFrame();
    EXPECT_TRUE(input.mouseButton(0));
    EXPECT_FALSE(input.mouseButton(1));
    EXPECT_NEAR(input.pointerPosition().x, 360, 1e-3f);
    EXPECT_NEAR(input.pointerPosition().y, 320, 1e-3f);
    EXPECT_EQ(input.touchCount(), 0u);
}

TEST_F(EventTest, KeysRepeatsQuitAndPauseNotices) {
    ev = {};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_ESCAPE;
    sdl::feed(ev, ctx);
    ev.key.repeat = 1;
    ev.key.keysym.sym = SDLK_SPACE; // auto-repeat is not a new press
    sdl::feed(ev, ctx);
    input.beginFrame();
    EXPECT_TRUE(input.keyDown("escape"));
    EXPECT_FALSE(input.key("space"));

    // Lost focus and minimising both pause, and the pause lasts while either holds. FocusChanged
    // is returned only when the combined state flips, so the two notices in the middle give None.
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_LOST), sdl::EventResult::FocusChanged);
    EXPECT_TRUE(focus.paused());
    EXPECT_EQ(window(SDL_WINDOWEVENT_MINIMIZED), sdl::EventResult::None) << "already paused";
    EXPECT_EQ(window(SDL_WINDOWEVENT_FOCUS_GAINED), sdl::EventResult::None) << "still minimised";
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED), sdl::EventResult::FocusChanged);
    EXPECT_FALSE(focus.paused());
    EXPECT_EQ(window(SDL_WINDOWEVENT_CLOSE), sdl::EventResult::Quit);
    ev = {};
    ev.type = SDL_QUIT;
    EXPECT_EQ(sdl::feed(ev, ctx), sdl::EventResult::Quit);
}

TEST(SdlFit, LetterboxesTheFrameIntoTheWindow) {
    const sdl::Viewport same = sdl::fit(720, 1280, 360, 640);
    EXPECT_FLOAT_EQ(same.w, 1);
    EXPECT_FLOAT_EQ(same.h, 1);
    const sdl::Viewport wide = sdl::fit(720, 1280, 1280, 720);
    EXPECT_NEAR(wide.h, 1, 1e-6f);
    // The frame's height fills the window's 720, a scale of 0.5625, so its width is 405 of 1280,
    // about 0.316, with the rest split evenly on both sides.
    EXPECT_NEAR(wide.w, (720.0f * 720 / 1280) / 1280, 1e-5f);
    EXPECT_NEAR(wide.x, (1 - wide.w) / 2, 1e-6f);
}

TEST(WindowPresenter, FailsCleanlyWithoutADisplay) {
    // No X11 or Wayland display: the window cannot open, and says what to do instead.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A driver forced through the environment could open without a display, so that setting goes
    // too. These changes last for the rest of the test process.
    unsetenv("SDL_VIDEODRIVER");
    WindowPresenter w;
    const PresenterStatus s = w.open(720, 1280);
    ASSERT_FALSE(s.ok);
    EXPECT_NE(s.error.find("--headless"), std::string::npos) << s.error;
    // After a failed open the object must still take every call: no renderer, pumping that does
    // not ask to quit, a present that does nothing and a screenshot that reports failure.
    EXPECT_EQ(w.renderer(), nullptr);
    Input in;
    EXPECT_TRUE(w.pumpEvents(in)) << "pumping a closed window is harmless";
    w.present();
    EXPECT_FALSE(w.screenshot("x.png").ok);
}
