// The two mode popups: a mode unlocked, and a mode still locked.
#include <algorithm>

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "ui/screens/mode_locked_popup.h"
#include "ui/screens/mode_popups_common.h"
#include "ui/screens/pictures.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"
#include "ui/screens/unlock_mode_popup.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace ModePopup {

namespace {
// Tint for the sun rays that Build puts behind an unlocked mode's picture.
const eng::Color kRaysTint{1, 0.8f, 0.3f, 1};
} // namespace

// Lays out the parts both popups share and leaves the content text, the progress text and the
// picture empty for Init to fill. The part names are a contract: BindParts looks them up by string
// and ShowPicture searches for "PlateFace", so a renamed part has to change in those places too.
std::unique_ptr<eng::SceneObject> Build(const std::string& identifier, const std::string& title,
                                        eng::Color ribbon, bool locked) {
    auto root = Kit::Popup(identifier, {.size = {920, 1240}, .title = title, .ribbon = ribbon});
    eng::SceneObject* panel = Kit::PanelOf(root.get());
    // The mode's picture on a plate of its colour.
    eng::SceneObject* plate = Kit::Group(panel, "Plate", Kit::At(0, 270, 400, 400));
    // Added before the rim and the face so that it lies behind them: at 600 units against the
    // rim's 380, the rays show 110 units beyond it on each side.
    if (!locked) {
        Kit::Image(plate, "Rays", Kit::At(0, 0, 600, 600), Pictures::SunRays(), kRaysTint)->raycastTarget =
            false;
        plate->findChild("Rays")->add<Spin>();
    }
    // Two stacked circles make the outline: 380 under 356 leaves a 12 unit navy ring. The blue of
    // the face is a starting colour that ShowPicture replaces with a tone of the mode's own.
    Kit::Image(plate, "PlateRim", Kit::At(0, 0, 380, 380), eng::sprites::circle(256), Kit::Palette::Navy)
        ->raycastTarget = false;
    Kit::Image(plate, "PlateFace", Kit::At(0, 0, 356, 356), eng::sprites::circle(256), Kit::Palette::Blue)
        ->raycastTarget = false;
    // Starts with no sprite, because the mode is not known until Init. Preserving the aspect lets
    // pictures of other proportions fit the square without stretching.
    eng::UIImage* picture = Kit::Image(plate, "gameImage", Kit::At(0, 0, 290, 290), {}, Kit::Palette::White);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    if (locked) {
        eng::SceneObject* mark = Kit::Group(plate, "LockMark", Kit::At(130, -130, 140, 140));
        Kit::Image(mark, "Circle", Kit::At(0, 0, 140, 140), eng::sprites::circle(256), Kit::Palette::Night)
            ->raycastTarget = false;
        Kit::Icon(mark, "Lock", Kit::At(0, 4, 84, 84), GameIcon::Lock, Kit::Palette::Yellow);
    }
    Kit::Panel(panel, "ContentBox", Kit::At(0, -50, 820, 220), Kit::Palette::Navy, 36);
    Kit::Label(panel, "content", Kit::At(0, -50, 780, 200), "", 52);
    Kit::Icon(panel, "BadgeIcon", Kit::At(-300, -232, 110, 110), GameIcon::Badge);
    // The fill has to be a direct child of this object, since MyProgress takes its parent's width
    // as the distance to slide. The progress text is a sibling of the fill, added after it, so it
    // stays in place while the fill moves.
    eng::SceneObject* area =
        Kit::BarTrack(panel, "badgeBar", Kit::At(40, -240, 560, 64), Kit::Palette::Track);
    Kit::Panel(area, "badgeProgress", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {546, 50}},
               Kit::Palette::Yellow, 25)
        ->add<MyProgress>();
    Kit::Label(area, "textProgress", Kit::At(0, 0, 546, 50), "", 42, Kit::Palette::White, 4,
               Kit::Palette::Navy);
    Kit::ButtonObj(panel, "buttonPlay", Kit::At(0, -440, 640, 180), "PLAY");
    return root;
}

// Reaches the coloured face through the picture's parent, so the picture must remain a direct
// child of the plate. A null picture leaves the popup unchanged.
void ShowPicture(eng::SceneObject* gameImage, const GamePlayConfig& row) {
    if (!gameImage) return;
    if (auto* i = gameImage->get<eng::UIImage>()) i->sprite = Pictures::Mode(row.gameImage);
    if (eng::SceneObject* plate = gameImage->parent())
        if (eng::SceneObject* face = plate->findChild("PlateFace")) {
            // A lighter tone of the mode's colour, so the picture stands out on it.
            const eng::Color& c = row.nameTagColor;
            // Each channel moves 45% of the way to white: 0.2 becomes 0.2 + 0.45 * 0.8 = 0.56,
            // while 1 stays 1. Alpha is fixed at 1, whatever the row's colour holds.
            face->get<eng::UIImage>()->color = {glm::mix(c.r, 1.0f, 0.45f), glm::mix(c.g, 1.0f, 0.45f),
                                                glm::mix(c.b, 1.0f, 0.45f), 1};
        }
}

void ShowBadges(MyProgress* bar, eng::Text* progress, int32_t badges, int32_t required) {
    // A requirement of zero or less counts as met and shows a full bar, which also avoids dividing
    // by zero. The casts matter: 3 of 10 gives 0.3, where integer division would give 0. With 7 of
    // 5 the ratio is 1.4, which setFillAmount clamps to 1 while the text still reads "7/5".
    const float fill = required > 0 ? static_cast<float>(badges) / static_cast<float>(required) : 1.0f;
    if (bar) bar->setFillAmount(fill);
    if (progress) progress->text = fmt::format("{}/{}", badges, required);
}

int32_t Badges() {
    // The badge count is the player's number of wins, or 0 while there is no game manager.
    GameManager* gm = GameManager::I();
    return gm ? gm->userData.countWin() : 0;
}

} // namespace ModePopup

namespace ModePopup {

// Both mode popups name their parts alike.
template <typename Screen> void BindParts(Screen& screen) {
    // A template because the two screens are separate classes that only need members with these
    // same names. It relies on the tree made by Build.
    eng::SceneObject* r = screen.object();
    screen.badgeProgress = Kit::PartAs<MyProgress>(r, "badgeProgress");
    screen.textProgress = Kit::PartAs<eng::Text>(r, "textProgress");
    screen.content = Kit::PartAs<eng::Text>(r, "content");
    screen.closeButton = Kit::Part(r, "closeButton");
    screen.buttonPlay = Kit::Part(r, "buttonPlay");
    screen.gameImage = Kit::Part(r, "gameImage");
    // The handlers keep a reference to the screen, not a copy, so they may only run while it
    // exists. They sit on buttons inside the screen's own object.
    Kit::OnClick(r, "closeButton", [&screen] { screen.Pop(); });
    Kit::OnClick(r, "buttonPlay", [&screen] { screen.OnClickButtonPlayNow(); });
}

} // namespace ModePopup

// --- unlock popup

std::unique_ptr<eng::SceneObject> UnlockModePopup::Build() {
    auto root = ModePopup::Build(GlobalInfo::UnlockModePopup, "NEW GAME!", Kit::Palette::Green, false);
    // The component goes on after the layout, because its onCreate searches the tree for the named
    // parts.
    root->add<UnlockModePopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void UnlockModePopup::onCreate() {
    instance_ = this;
    ModePopup::BindParts(*this);
}

void UnlockModePopup::Init(const InitParams& p) {
    // Parameter 0 is the row of the unlocked mode. The fallback is the first row of the table, or
    // a default row when the table is empty, so Items[0] is not read from an empty list.
    gamePlayConfig = Param<GamePlayConfig>(
        p, 0,
        GlobalInfo::GamePlayConfigs.Items.empty() ? GamePlayConfig{} : GlobalInfo::GamePlayConfigs.Items[0],
        "UnlockModePopup");
    isShow = true;
    ModePopup::ShowPicture(gameImage.get(), gamePlayConfig);
    Kit::SetText(content, fmt::format("Congratulation, <color=yellow>{0}</color>\nhas been unlocked!",
                                      gamePlayConfig.gameName));
    ModePopup::ShowBadges(badgeProgress.get(), textProgress.get(), ModePopup::Badges(),
                          gamePlayConfig.requireBadge);
}

void UnlockModePopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void UnlockModePopup::OnClickButtonPlayNow() {
    // Copied before closing, so the row passed to SelectGame does not depend on what Pop does to
    // this popup.
    const GamePlayConfig row = gamePlayConfig;
    Pop();
    if (GameManager* gm = GameManager::I()) gm->SelectGame(row);
}

// --- locked popup

std::unique_ptr<eng::SceneObject> ModeLockedPopup::Build() {
    auto root = ModePopup::Build(GlobalInfo::ModeLockedPopup, "LOCKED", Kit::Palette::Blue, true);
    root->add<ModeLockedPopup>()->UILayer_ = eUILayer::Popup;
    return root;
}

void ModeLockedPopup::onCreate() {
    instance_ = this;
    ModePopup::BindParts(*this);
}

void ModeLockedPopup::Init(const InitParams& p) {
    const auto& rows = GlobalInfo::GamePlayConfigs.Items;
    // A copy rather than a reference, since an empty table has no first row to refer to.
    const GamePlayConfig first = rows.empty() ? GamePlayConfig{} : rows[0];
    // Two rows are in play: parameter 0 is the locked mode the popup describes, parameter 1 the
    // mode its play button starts.
    selectedLevelData = Param<GamePlayConfig>(p, 0, first, "ModeLockedPopup");
    // An empty fallback means the first row.
    lastLevelData =
        p.size() > 1 && p[1].has_value() ? Param<GamePlayConfig>(p, 1, first, "ModeLockedPopup") : first;
    // Read once so that the bar and the sentence below agree: with 3 badges of 7 the bar reads
    // "3/7" and the text asks for 4 more.
    const int32_t badges = ModePopup::Badges();
    ModePopup::ShowBadges(badgeProgress.get(), textProgress.get(), badges, selectedLevelData.requireBadge);
    ModePopup::ShowPicture(gameImage.get(), selectedLevelData);
    isShow = true;
    Kit::SetText(
        content,
        fmt::format("Collect <color=yellow>{0}</color> more <color=yellow>Badge</color>\nto unlock this "
                    "<color=yellow>game!</color>",
                    selectedLevelData.requireBadge - badges));
}

void ModeLockedPopup::Pop() {
    isShow = false;
    BaseUIMenu::Pop();
}

void ModeLockedPopup::OnClickButtonPlayNow() {
    // Play starts lastLevelData, not the locked mode on display. As in the unlock popup, the row
    // is copied before Pop.
    const GamePlayConfig row = lastLevelData;
    Pop();
    if (GameManager* gm = GameManager::I()) gm->SelectGame(row);
}

} // namespace Quorrel
