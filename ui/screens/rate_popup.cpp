/*
 * Builds the rating popup as a tree of named parts and runs its showings. onCreate finds the parts
 * by the names Build gave them, so a name has to change in both places. Init resets the state for
 * a new showing, StarGroupController holds the chosen star count, and OnClickButtonOk reads it to
 * pick the mail or the review. Closing goes through Pop, which hands control to the continuation.
 * The review runs as a routine on the game manager and uses no popup state.
 */
#include "ui/screens/rate_popup.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "framework/core/utility.h"
#include "platform/device/device_info.h"
#include "platform/review/in_app_review.h"
#include "platform/url/url_opener.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/popup_parts.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

namespace {

constexpr const char* kDefaultSupportMail = "support@quorrel3d.example";
// Five squares of 140, so a fill of 0.6 ends right after the third star.
constexpr eng::Vec2 kBar{700, 140}; // canvas units of the five-star bar
constexpr int kHighRating = 4;

// Five stars side by side in one white picture, so a horizontal fill shows whole stars
// and parts of stars.
eng::Sprite starStrip() {
    // Built on the first call and kept. Build uses the same strip for the empty track and for the
    // fill, which is why their stars line up.
    static const eng::Sprite strip = [] {
        const eng::Sprite star = IconSprite(GameIcon::Star, 128);
        const eng::Image& src = *star.image;
        auto img = std::make_shared<eng::Image>(src.width * 5, src.height);
        for (int k = 0; k < 5; ++k)
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) {
                    const uint8_t* s = src.pixel(x, y);
                    uint8_t* d = img->pixel(k * src.width + x, y);
                    for (int c = 0; c < 4; ++c)
                        d[c] = s[c];
                }
        return eng::Sprite{img};
    }();
    return strip;
}

} // namespace

void RatePopup::RegisterSettings(eng::Settings& settings) {
    settings.setDefault(kSupportMailSetting, kDefaultSupportMail);
}

std::unique_ptr<eng::SceneObject> RatePopup::Build() {
    auto root = Kit::Root(GlobalInfo::RatePopup);
    eng::SceneObject* panel =
        P::Frame(root.get(), {.size = {920, 1000}, .title = "RATE US", .ribbon = P::Colors::Yellow});
    P::Caption(panel, "question", P::At(0, 300, 800, 110), "Enjoying Quorrel 3D?", 64, P::Colors::Ink);
    P::Caption(panel, "hint", P::At(0, 210, 800, 80), "Tap a star to rate us", 42, P::Colors::InkSoft);
    // The star pictures and the finger let presses through to this bar, the object that
    // StarGroupController sits on.
    eng::SceneObject* bar =
        P::Rounded(panel, "starController", P::At(0, 30, kBar.x + 60, kBar.y + 50), {1, 1, 1, 1}, 50);
    eng::SceneObject* stars = bar->createChild("Stars");
    stars->add<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, kBar);
    auto* empty = stars->add<eng::UIImage>();
    empty->sprite = starStrip();
    empty->color = P::Colors::Track;
    empty->raycastTarget = false;
    eng::UIImage* fill =
        P::Picture(stars, "starFill", P::At(0, 0, kBar.x, kBar.y), starStrip(), P::Colors::Yellow);
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOrigin::Left;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    // The hand: a finger pointing up at the fill's edge.
    eng::SceneObject* hand = stars->createChild("hand");
    // Anchored at the left middle of the stars, where the fill also starts, so a distance along
    // the bar means the same for both.
    hand->add<eng::RectTransform>()->place({0, 0.5f}, {0, 0}, {10, 10});
    eng::SceneObject* finger = P::Rounded(hand, "Finger", P::At(0, -110, 90, 90), {1, 1, 1, 1}, 45);
    finger->get<eng::UIImage>()->raycastTarget = false;
    eng::SceneObject* arrow =
        P::IconImage(finger, "Arrow", P::At(0, 0, 64, 64), GameIcon::Arrow, P::Colors::Blue);
    arrow->setLocalEuler({0, 0, 90});
    // Its starFill, hand and rect are not set here; RatePopup::onCreate binds them.
    auto* ctrl = bar->add<StarGroupController>();
    (void)ctrl;
    P::Button(panel, "buttonOk", P::At(0, -260, 560, 170), "RATE", P::Colors::Green, true, GameIcon::Star);
    P::Caption(panel, "note", P::At(0, -400, 800, 60), "Your stars go straight to our team.", 34,
               P::Colors::InkSoft);
    root->add<RatePopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void RatePopup::onCreate() {
    eng::SceneObject* r = object();
    buttonClose = Kit::Part(r, "buttonClose");
    buttonOk = Kit::Part(r, "buttonOk");
    starController = Kit::PartAs<StarGroupController>(r, "starController");
    if (StarGroupController* s = starController.get()) {
        s->starFill = Kit::PartAs<eng::UIImage>(r, "starFill");
        s->hand = Kit::Part(r, "hand");
        if (eng::SceneObject* stars = Kit::Part(r, "Stars")) s->rect = stars->get<eng::RectTransform>();
    }
    Kit::OnClick(r, "buttonClose", [this] { Pop(); });
    Kit::OnClick(r, "buttonOk", [this] { OnClickButtonOk(); });
}

void RatePopup::Init(const InitParams& initParams) {
    isShow = true;
    isRated = false;
    callback =
        initParams.empty() ? nullptr : Param<std::function<void()>>(initParams, 0, nullptr, "RatePopup");
    if (StarGroupController* s = starController.get()) s->Init();
}

void RatePopup::Pop() {
    // Once the popup is closed a further call ends here, so the continuation cannot run twice.
    if (!IsOpen()) return;
    isShow = false;
    BaseUIMenu::Pop();
    // Taken out and cleared before the call, since the continuation may show this popup again and
    // Init would then store a new callback that must survive. The explicit null is needed because
    // a moved-from std::function has an unspecified value.
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) done();
}

void RatePopup::OnClickButtonOk() {
    const StarGroupController* s = starController.get();
    // Ignores a second press, a missing star controller, and a press before a star is chosen.
    if (isRated || !s || s->numStar <= 0) return;
    isRated = true;
    GameManager* gm = GameManager::I();
    if (s->numStar < kHighRating) {
        OpenFeedbackMail();
        Pop();
    } else {
        // Closes first, so the continuation has run before the review routine starts.
        Pop();
        // On the game manager, so the review outlives the popup.
        if (gm) gm->startRoutine(RoutineReview());
    }
    // Set on both paths without waiting for a result: a refused mail or a review that is not
    // offered still counts as rated.
    if (gm) gm->userData.setIsRated(true);
}

eng::Routine RatePopup::RoutineReview() {
    if (!eng::Engine::hasCurrent()) co_return;
    GameManager* gm = GameManager::I();
    if (!gm) co_return;
    platform::InAppReview& review = platform::InAppReview::For(*gm->object()->scene());
    // Named awaiters: a temporary holding a shared pointer in a co_await expression is
    // destroyed twice by this compiler (GCC 12).
    auto request = review.RequestReviewFlow();
    // The raw task pointer stays valid during the wait because request lives in the coroutine
    // frame until the routine ends.
    eng::WaitAwaiter requested = eng::wait::until([task = request.get()] { return task->isDone; });
    co_await requested;
    if (!request->error.empty()) {
        eng::log::info("Review flow not offered: {}", request->error);
        co_return;
    }
    auto launch = review.LaunchReviewFlow(request->result);
    eng::WaitAwaiter launched = eng::wait::until([task = launch.get()] { return task->isDone; });
    co_await launched;
    if (!launch->error.empty()) eng::log::info("Review flow ended: {}", launch->error);
}

std::string RatePopup::GetShortUDID() {
    return Orvane::Utility::GetUDID().substr(0, 6);
}

std::string RatePopup::EscapeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // isalnum needs a non-negative value, and bytes above 127 are negative where char is
        // signed. The same cast keeps the hex at two digits: a UTF-8 "é" gives "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string RatePopup::EscapeMailPart(std::string_view text) {
    std::string escaped = EscapeURL(text);
    std::string out;
    out.reserve(escaped.size() + 16);
    // A plus sign in the text is already "%2B" by now, so a "+" here can only be a space: "a+b c"
    // turns into "a%2Bb+c" and then "a%2Bb%20c".
    for (const char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string RatePopup::FeedbackBody(const std::string& version, const std::string& product,
                                    const std::string& device, const std::string& shortId) {
    return "Feedback Version " + version + "...\n\n\n\n" + "-------------------------------\n" +
           "We'd love to know how we make " + product + " better.\n\n" + "-------------------------------\n" +
           "Sent from " + device + "\n" + "Id: " + shortId;
}

std::string RatePopup::FeedbackMailLink(const std::string& address, const std::string& body) {
    // Each part is escaped on its own and the separators are added afterwards, so "&" or "?"
    // inside the body cannot be taken for a separator, and its line breaks travel as "%0A".
    return "mailto:" + EscapeMailPart(address) + "?subject=" + EscapeMailPart(kSubject) +
           "&body=" + EscapeMailPart(body);
}

bool RatePopup::OpenFeedbackMail() {
    const std::string address = eng::Settings::global().getString(kSupportMailSetting, kDefaultSupportMail);
    const std::string body =
        FeedbackBody(platform::DeviceInfo::ApplicationVersion(), platform::DeviceInfo::ProductName(),
                     platform::DeviceInfo::Model(), GetShortUDID());
    return platform::UrlOpener::Open(FeedbackMailLink(address, body)).ok;
}

} // namespace Quorrel
