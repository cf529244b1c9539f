/*
 * Builds an inactive mode button out of nested groups, then binds to its parts by name and paints
 * them from a mode's configuration row and the player's record. Init is the entry point: it binds,
 * stores the row, colours the parts, shows the button and ends in UpdateState, which can be called
 * again later to refresh wins, badges and lock. The part names in BuildTemplate and Bind have to
 * agree. A click reads the record afresh instead of trusting the stored copy, then selects the
 * game or shows the locked popup.
 */
#include "ui/screens/ui_game_button.h"

#include <algorithm>

#include <fmt/format.h>

#include "shell/game/game_manager.h"
#include "ui/screens/pictures.h"
#include "ui/screens/screen_kit.h"
#include "ui/screens/ui_effects.h"

namespace Quorrel {

using namespace Orvane::UI;

namespace {

using Kit::Palette::White;
constexpr float kHeight = 260;   // canvas units of a mode button
constexpr float kTextLeft = 250; // where the texts start, from the face's left edge

// Placed from the face's top left corner (x right, y down).
Kit::Place topLeft(float x, float y, float w, float h) {
    // The position's y grows upwards from the anchor, so the downward y is negated: a y of 108
    // becomes -108.
    return {.anchor = {0, 1}, .position = {x, -y}, .size = {w, h}};
}

} // namespace

eng::SceneObject* UIGameButton::BuildTemplate(eng::SceneObject* parent) {
    eng::SceneObject* b = Kit::Group(parent, "templateGameButton", Kit::At(0, 0, 980, kHeight));
    // The rim (buttonBackground) shows as the darker lip under the face (inside).
    auto* rim = b->add<eng::UIImage>();
    rim->sprite = eng::sprites::roundedRect(44);
    rim->type = eng::ImageType::Sliced;
    eng::SceneObject* face = Kit::Fill(b, "inside");
    // Only the bottom edge is inset, by kLip, and that strip is where the rim stays visible.
    face->get<eng::RectTransform>()->stretch({0, Kit::kLip}, {0, 0});
    auto* faceImage = face->add<eng::UIImage>();
    faceImage->sprite = eng::sprites::roundedRect(44);
    faceImage->type = eng::ImageType::Sliced;
    // The decorative images give up raycasts so that a press lands on the root, which carries the
    // Button and the press effect.
    faceImage->raycastTarget = false;
    eng::SceneObject* shine = Kit::Fill(face, "Shine");
    // Insets of half the height (130) at the bottom and 8 at the top keep the shine on the upper
    // half of the face.
    shine->get<eng::RectTransform>()->stretch({14, kHeight * 0.5f}, {14, 8});
    Kit::Image(shine, "ShineImage", {}, eng::sprites::roundedRect(36), {1, 1, 1, 0.14f})->raycastTarget =
        false;
    shine->findChild("ShineImage")->get<eng::RectTransform>()->stretch();

    // The picture on a white plate.
    eng::SceneObject* plate =
        Kit::Group(face, "Plate", {.anchor = {0, 0.5f}, .position = {26, 0}, .size = {200, 200}});
    Kit::Image(plate, "PlateRim", Kit::At(0, 0, 200, 200), eng::sprites::circle(256), {0, 0, 0, 0.18f})
        ->raycastTarget = false;
    Kit::Image(plate, "PlateFace", Kit::At(0, 4, 188, 188), eng::sprites::circle(256), {1, 1, 1, 0.95f})
        ->raycastTarget = false;
    eng::UIImage* picture = Kit::Image(plate, "gameImage", Kit::At(0, 4, 160, 160), {}, White);
    picture->preserveAspect = true;
    picture->raycastTarget = false;

    // Locked: the card dims, a lock, what it takes and how far the player is.
    eng::SceneObject* lock = Kit::Fill(face, "lockGroup");
    Kit::Image(lock, "LockShade", {}, eng::sprites::roundedRect(44), {0.02f, 0.03f, 0.1f, 0.5f})
        ->raycastTarget = false;
    lock->findChild("LockShade")->get<eng::RectTransform>()->stretch();
    eng::SceneObject* lockBadge =
        Kit::Group(lock, "LockBadge", {.anchor = {1, 0.5f}, .position = {-34, 0}, .size = {140, 140}});
    Kit::Image(lockBadge, "LockCircle", Kit::At(0, 0, 140, 140), eng::sprites::circle(256),
               Kit::Palette::Night)
        ->raycastTarget = false;
    Kit::Icon(lockBadge, "Lock", Kit::At(0, 4, 86, 86), GameIcon::Lock, Kit::Palette::Yellow);
    Kit::Label(lock, "textBadgeRequire", topLeft(kTextLeft, 108, 520, 56), "", 38)
        ->get<eng::Text>()
        ->alignment = eng::TextAnchor::MiddleLeft;
    Kit::Icon(lock, "BadgeIcon", topLeft(kTextLeft - 8, 160, 76, 76), GameIcon::Badge);
    eng::SceneObject* area =
        Kit::BarTrack(lock, "badgeBar", topLeft(kTextLeft + 66, 172, 440, 54), {0, 0, 0, 0.45f});
    Kit::Panel(area, "badgeProgress", {.anchor = {0, 0.5f}, .position = {0, 0}, .size = {426, 40}},
               Kit::Palette::Yellow, 20)
        ->add<MyProgress>();
    // Left empty like the other texts; Init and UpdateState write them once the mode is known.
    Kit::Label(area, "textProgress", Kit::At(0, 0, 426, 40), "", 34, White, 3, Kit::Palette::Night);

    // Unlocked: the wins and a play mark.
    eng::SceneObject* unlocked = Kit::Fill(face, "unlockedGroup");
    Kit::Icon(unlocked, "WinStar", topLeft(kTextLeft, 124, 76, 76), GameIcon::Star, Kit::Palette::Yellow);
    Kit::Label(unlocked, "textWin", topLeft(kTextLeft + 90, 124, 380, 76), "", 50, White, 4, {0, 0, 0, 0.35f})
        ->get<eng::Text>()
        ->alignment = eng::TextAnchor::MiddleLeft;
    eng::SceneObject* play =
        Kit::Panel(unlocked, "PlayMark", {.anchor = {1, 0.5f}, .position = {-34, 0}, .size = {200, 120}},
                   Kit::Palette::Green, 60);
    Kit::Icon(play, "Play", Kit::At(0, 0, 80, 80), GameIcon::Play);
    play->add<Pulse>()->amount = 0.05f;

    // The name on a darker tag.
    eng::SceneObject* tag = Kit::Group(face, "nameTag", topLeft(kTextLeft - 16, 22, 560, 88));
    auto* tagImage = tag->add<eng::UIImage>();
    tagImage->sprite = eng::sprites::roundedRect(42);
    tagImage->type = eng::ImageType::Sliced;
    tagImage->raycastTarget = false;
    // Init gives the tag and the face the same colour; this shade is what sets the tag apart.
    Kit::Image(tag, "NameTagShade", {}, eng::sprites::roundedRect(42), {0, 0, 0, 0.22f})->raycastTarget =
        false;
    tag->findChild("NameTagShade")->get<eng::RectTransform>()->stretch();
    Kit::Label(tag, "textGameName", Kit::At(0, 2, 520, 80), "", 56, White, 4, {0, 0, 0, 0.45f})
        ->get<eng::Text>()
        ->wrap = false;

    auto* button = b->add<eng::Button>();
    button->targetGraphic = faceImage;
    // A button this wide needs less growth than the default: 1.04 takes 980 units to about 1019,
    // where 1.15 would reach 1127.
    b->add<UIButtonScaleOnTouch>()->ScaleRatio = {1.04f, 1.04f, 1};
    b->add<UIGameButton>();
    // Stays hidden as a template; Init activates the button once it has a mode to show.
    b->setActive(false);
    return b;
}

void UIGameButton::onCreate() {
    Bind();
}

// Also from Init: a button made inside a screen that is still waking is initialised
// before its own onCreate.
void UIGameButton::Bind() {
    // Bind is reached from both onCreate and Init. Without this guard the click handler would be
    // added twice and one click would run it twice.
    if (bound_) return;
    bound_ = true;
    eng::SceneObject* r = object();
    textGameName = Kit::PartAs<eng::Text>(r, "textGameName");
    textWin = Kit::PartAs<eng::Text>(r, "textWin");
    textBadgeRequire = Kit::PartAs<eng::Text>(r, "textBadgeRequire");
    textProgress = Kit::PartAs<eng::Text>(r, "textProgress");
    gameImage = Kit::PartAs<eng::UIImage>(r, "gameImage");
    buttonBackground = r->get<eng::UIImage>();
    nameTag = Kit::PartAs<eng::UIImage>(r, "nameTag");
    inside = Kit::PartAs<eng::UIImage>(r, "inside");
    badgeProgress = Kit::PartAs<MyProgress>(r, "badgeProgress");
    unlockedGroup = Kit::Part(r, "unlockedGroup");
    lockGroup = Kit::Part(r, "lockGroup");
    // Capturing this relies on the Button sitting on the same object as this component.
    if (auto* b = r->get<eng::Button>()) b->onClick.add([this] { OnClickButtonLoadGame(); });
}

// Looks the mode up by levelData.modeName, so levelData must be set first. The result is null
// without a game manager, and callers check it each time and do not keep the pointer.
GamePlayUnlock* UIGameButton::record() const {
    GameManager* gm = GameManager::I();
    return gm ? gm->userData.GetMode(levelData.modeName) : nullptr;
}

void UIGameButton::Init(const GamePlayConfig& row) {
    Bind();
    // Stored before record() is called below, which would otherwise look up the previous mode.
    levelData = row;
    if (GamePlayUnlock* u = record()) unlockInfo = *u;
    if (eng::UIImage* i = nameTag.get()) i->color = row.nameTagColor;
    if (eng::UIImage* i = inside.get()) i->color = row.nameTagColor;
    if (eng::UIImage* i = buttonBackground.get()) i->color = row.outLineColor;
    // textProgress is left out on purpose of contrast: it keeps the template's white with a dark
    // outline over the bar.
    for (auto* t : {textGameName.get(), textWin.get(), textBadgeRequire.get()})
        if (t) t->color = row.nameColor;
    if (eng::UIImage* i = gameImage.get()) i->sprite = Pictures::Mode(row.gameImage);
    Kit::SetText(textGameName, row.gameName);
    object()->setActive(true);
    UpdateState();
}

// Rereads the record and redraws everything that depends on progress. Without a record, unlockInfo
// keeps its last values; without a manager, the badge count shows as 0.
void UIGameButton::UpdateState() {
    GameManager* gm = GameManager::I();
    if (GamePlayUnlock* u = record()) unlockInfo = *u;
    // Both are needed: a mode unlocked in the record still shows the lock while its row is not
    // ready.
    if (levelData.isReady && unlockInfo.isUnlocked) {
        Kit::SetActive(lockGroup, false);
        Kit::SetActive(unlockedGroup, true);
    } else {
        SetLock();
    }
    // Two different counts: the total from userData serves as the badges, while
    // unlockInfo.countWin belongs to this mode alone.
    const int32_t badges = gm ? gm->userData.countWin() : 0;
    Kit::SetText(textWin, fmt::format("Win: {0}", unlockInfo.countWin));
    Kit::SetText(textProgress, fmt::format("{0}/{1}", badges, levelData.requireBadge));
    // A mode that requires no badges gets a full bar, which also avoids dividing by zero. With 3
    // of 10 badges the fill is 0.3; with 12 of 10 it is clamped to 1, though the text still reads
    // 12/10.
    const float fill = levelData.requireBadge > 0
                           ? static_cast<float>(badges) / static_cast<float>(levelData.requireBadge)
                           : 1.0f;
    if (MyProgress* p = badgeProgress.get()) p->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void UIGameButton::SetLock() {
    Kit::SetActive(lockGroup, true);
    Kit::SetActive(unlockedGroup, false);
    Kit::SetText(textBadgeRequire, fmt::format("Collect {0} Badges to  unlock", levelData.requireBadge));
}

// Unlocks the mode once enough badges are there; a requirement of 10 is met at exactly 10. An
// already unlocked mode returns early, so the news is given once. The button is not redrawn here,
// which takes a call to UpdateState.
void UIGameButton::CheckUnlock() {
    GameManager* gm = GameManager::I();
    GamePlayUnlock* u = record();
    if (!gm || !u || u->isUnlocked || !levelData.isReady || gm->userData.countWin() < levelData.requireBadge)
        return;
    // The record changes first, so NewModeUnlocked runs with the mode already unlocked.
    gm->userData.UnlockMode(levelData.modeName);
    gm->NewModeUnlocked(levelData);
}

void UIGameButton::OnClickButtonLoadGame() {
    GameManager* gm = GameManager::I();
    if (!gm) return;
    GamePlayUnlock* u = record();
    if (u && u->isUnlocked) {
        gm->SelectGame(levelData);
        return;
    }
    // Holds a copy of the current level's row, or stays empty when none is selected, so the popup
    // is told which of the two it is.
    std::optional<GamePlayConfig> fallback;
    if (gm->curLevelData()) fallback = *gm->curLevelData();
    gm->ShowModeLockedPopup(levelData, fallback);
}

} // namespace Quorrel
