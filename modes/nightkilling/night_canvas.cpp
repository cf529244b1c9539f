/*
 * Builds the mode's canvas and hands back the parts that change during play. The message and the
 * banner are each a group with its own CanvasGroup, so one alpha fades a whole group together. The
 * message starts active but clear, the banner inactive, and both wait unseen until called for.
 */
#include "modes/nightkilling/night_canvas.h"

#include "framework/ui/ui_kit.h"
#include "modes/kit/mode_canvas.h"

namespace NightKilling {

namespace {
namespace UiKit = Orvane::UI::Kit;
namespace Palette = Orvane::UI::Kit::Palette;

constexpr const char* kNoticeTitle = "SURVIVE THE NIGHT";
constexpr const char* kNoticeLine = "Grab a weapon. Outlast the dark, or take them all down.";
constexpr float kJoystickDiameter = 320; // canvas units
constexpr float kHigh = 600;             // canvas units above the centre
} // namespace

NightCanvas BuildNightCanvas(eng::Scene& s) {
    NightCanvas c;
    eng::SceneObject* canvas = Quorrel::kit::BuildModeCanvas(s, "NightCanvas", true);
    c.joystick = eng::Joystick::create(*canvas, kJoystickDiameter);

    // The message and the banner sit high, over the player's name tag and clear of the thumbs.
    eng::SceneObject* notice = UiKit::Group(canvas, "notificationText", UiKit::At(0, kHigh, 960, 300));
    UiKit::Panel(notice, "Panel", UiKit::At(0, 0, 960, 300),
                 eng::Color{Palette::Night.r, Palette::Night.g, Palette::Night.b, 0.78f});
    UiKit::Label(notice, "Title", UiKit::At(0, 50, 900, 120), kNoticeTitle, 92, Palette::Yellow, 6);
    UiKit::Label(notice, "Line", UiKit::At(0, -70, 880, 110), kNoticeLine, 44, Palette::Cream);
    c.notice = notice->add<eng::CanvasGroup>();
    c.notice->alpha = 0;

    // Same place as the message. With the default times they do not meet: the message is gone
    // after 4 s, and the first banner comes when the dark phase ends, after 6 s at the earliest.
    eng::SceneObject* banner = UiKit::Group(canvas, "phaseBanner", UiKit::At(0, kHigh, 800, 130));
    eng::SceneObject* label =
        UiKit::Label(banner, "Text", UiKit::At(0, 0, 800, 130), "", 84, Palette::Cream, 6);
    c.bannerText = label->get<eng::Text>();
    c.banner = banner->add<eng::CanvasGroup>();
    banner->setActive(false);
    return c;
}

} // namespace NightKilling
