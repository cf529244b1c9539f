/*
 * Lays out a tab and a panel of developer buttons and wires each to an action on the game. Build
 * creates the parts under fixed names; onCreate finds them again by those names, stores references
 * and attaches the handlers. The handlers change the player record through GameManager, force a
 * result on the running mode, or flip settings that outlive the menu. Changes that open screens
 * display are passed on by refreshHome and refreshShop.
 */
#include "ui/screens/cheat_menu.h"

#include <algorithm>
#include <cstdint>

#include "data/remote/game_remote_config.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "framework/ui/canvas_manager.h"
#include "shell/game/game_manager.h"
#include "shell/game/global_info.h"
#include "shell/game/screen_hooks.h"
#include "shell/mode/mode_contract.h"
#include "ui/debug_console/debug_console.h"
#include "ui/screens/home_menu.h"
#include "ui/screens/popup_parts.h"
#include "ui/screens/skin_popup.h"

namespace Quorrel {

using namespace Orvane::UI;
namespace P = PopupParts;

namespace {

// The name is what onCreate looks the button up by, in both its reference table and its click
// handlers, so a rename has to be made in all three places. The label is only what is shown.
struct Entry {
    const char* name;
    const char* label;
    eng::Color color;
};

// The panel's buttons, two columns, top to bottom.
const Entry kButtons[] = {
    {"UnlockAllMode", "Unlock modes", P::Colors::Blue},
    {"AddMoney", "+1000 coins", P::Colors::Yellow},
    {"AddMedal", "+1 badge", P::Colors::Yellow},
    {"buttonUnlockSkin", "All skins", P::Colors::Purple},
    {"buttonUnlockOutfit", "All outfits", P::Colors::Purple},
    {"buttonShowNewOutfit", "Gift outfit", P::Colors::Purple},
    {"buttonWin", "Win", P::Colors::Green},
    {"buttonLose", "Lose", P::Colors::Red},
    {"buttonLoseRevive", "Lose (revive)", P::Colors::Red},
    {"cheatWin", "Mode cheat", P::Colors::Green},
    {"buttonShowRate", "Rate popup", P::Colors::Blue},
    {"buttonShowLog", "Console", P::Colors::Grey},
    {"buttonNoMenu", "Disable\nMenu", P::Colors::Grey},
    {"buttonRemoveCheat", "Close menu", P::Colors::Grey},
};

// Can be null, so the handlers test it before use.
GameManager* gm() {
    return GameManager::I();
}

// The running mode while its attempt is in play, or null.
ModeControllerBase* modeInPlay() {
    if (!eng::Engine::hasCurrent()) return nullptr;
    ModeControllerBase* mode = FindModeController(eng::Engine::current().scenes().active());
    // A mode that exists but is in another phase counts as none, which sends OnWin and OnLose to
    // GameManager instead.
    return mode && mode->Phase() == ModeGameState::Play ? mode : nullptr;
}

// Looks only at the top of the popup layer; a popup covered by another is not noticed.
bool topPopupIs(const char* identifier) {
    const BaseUIMenu* top = CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup);
    return top && top->UIIdentifier == identifier;
}

void refreshHome() {
    // Raised first for a home menu that is not showing. If one is showing it is updated at once
    // and the flag lowered again, so the same change is not left pending.
    ScreenFlags::homeMenuNeedUpdate = true;
    if (auto* home = dynamic_cast<HomeMenu*>(CanvasManager::IsSpecificUIShown(GlobalInfo::HomeMenu))) {
        ScreenFlags::homeMenuNeedUpdate = false;
        home->UpdateUI();
    }
}

void refreshShop() {
    // Has to be set before CheckUpdateUI is called. Unlike refreshHome, nothing here lowers it
    // again.
    SkinPopup::IsNeedUpdate = true;
    if (auto* shop = dynamic_cast<SkinPopup*>(CanvasManager::IsSpecificUIShown(GlobalInfo::SkinPopup)))
        shop->CheckUpdateUI();
}

} // namespace

std::unique_ptr<eng::SceneObject> CheatMenu::Build() {
    auto root = Kit::Root(GlobalInfo::CheatMenu);
    P::Button(root.get(), "buttonShowCheat", {.anchor = {0, 0.7f}, .position = {20, 0}, .size = {170, 110}},
              "CHEATS", P::Colors::Purple);
    eng::SceneObject* group =
        P::Rounded(root.get(), "cheatGroup", P::At(0, 0, 980, 1420), {0.06f, 0.08f, 0.16f, 0.94f}, 44);
    P::Caption(group, "title", P::At(0, 620, 700, 100), "DEVELOPER", 64, {1, 1, 1, 1}, 4);
    P::RoundButton(group, "buttonHideCheat", {.anchor = {1, 1}, .position = {-20, -20}, .size = {130, 130}},
                   GameIcon::Close, P::Colors::Red);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const float x = i % 2 == 0 ? -225.0f : 225.0f;
        // Integer division gives the row: button 0 sits at -225, 470 and button 13, in row 6, at
        // 225, -520. A row 7 would be centred at -685 and reach -757.5, past the panel's lower
        // edge at -710.
        const float y = 470.0f - 165.0f * static_cast<float>(i / 2);
        P::Button(group, kButtons[i].name, P::At(x, y, 420, 145), kButtons[i].label, kButtons[i].color);
    }
    // Added after the parts, because onCreate looks them up.
    root->add<CheatMenu>()->UILayer_ = eUILayer::AlwaysOnTop;
    return root;
}

void CheatMenu::onCreate() {
    eng::SceneObject* r = object();
    // Pairs each reference with the name of its part, so one loop fills them all.
    struct Bind {
        eng::Ref<eng::SceneObject>* field;
        const char* name;
    } binds[] = {{&UnlockAllMode, "UnlockAllMode"},
                 {&AddMoney, "AddMoney"},
                 {&AddMedal, "AddMedal"},
                 {&buttonShowCheat, "buttonShowCheat"},
                 {&buttonHideCheat, "buttonHideCheat"},
                 {&buttonShowLog, "buttonShowLog"},
                 {&cheatWin, "cheatWin"},
                 {&buttonRemoveCheat, "buttonRemoveCheat"},
                 {&buttonUnlockOutfit, "buttonUnlockOutfit"},
                 {&buttonShowNewOutfit, "buttonShowNewOutfit"},
                 {&buttonWin, "buttonWin"},
                 {&buttonLose, "buttonLose"},
                 {&buttonLoseRevive, "buttonLoseRevive"},
                 {&buttonUnlockSkin, "buttonUnlockSkin"},
                 {&buttonShowRate, "buttonShowRate"},
                 {&buttonNoMenu, "buttonNoMenu"},
                 {&cheatGroup, "cheatGroup"}};
    for (const Bind& b : binds)
        *b.field = Kit::Part(r, b.name);
    // Starts closed. From here the two handlers below keep exactly one of the panel and the tab
    // visible.
    Kit::SetActive(cheatGroup, false);
    Kit::OnClick(r, "buttonShowCheat", [this] {
        Kit::SetActive(cheatGroup, true);
        Kit::SetActive(buttonShowCheat, false);
    });
    Kit::OnClick(r, "buttonHideCheat", [this] {
        Kit::SetActive(cheatGroup, false);
        Kit::SetActive(buttonShowCheat, true);
    });
    // Closing the menu does not turn isCheat off.
    Kit::OnClick(r, "buttonRemoveCheat", [this] { Pop(); });
    Kit::OnClick(r, "UnlockAllMode", [this] { OnUnlockAllMode(); });
    Kit::OnClick(r, "AddMoney", [this] { OnAddMoney(); });
    Kit::OnClick(r, "AddMedal", [this] { OnAddMedal(); });
    Kit::OnClick(r, "buttonUnlockOutfit", [this] { OnUnlockOutfit(); });
    Kit::OnClick(r, "buttonUnlockSkin", [this] { OnUnlockSkin(); });
    Kit::OnClick(r, "buttonShowNewOutfit", [this] { OnShowNewOutfit(); });
    Kit::OnClick(r, "buttonWin", [this] { OnWin(); });
    Kit::OnClick(r, "buttonLose", [this] { OnLose(false); });
    Kit::OnClick(r, "buttonLoseRevive", [this] { OnLose(true); });
    Kit::OnClick(r, "buttonShowRate", [this] { OnShowRate(); });
    Kit::OnClick(r, "cheatWin", [this] { OnCheatWin(); });
    Kit::OnClick(r, "buttonShowLog", [this] { OnShowLog(); });
    Kit::OnClick(r, "buttonNoMenu", [this] { OnNoMenu(); });
    // NoMenu is static and may have been flipped through an earlier menu, so the label Build wrote
    // can be out of date.
    UpdateNoMenuText();
}

void CheatMenu::Init(const InitParams&) {
    // A reference to the flag in ShellEvents, so this sets the one flag shared with the modes.
    isCheat = true;
}

void CheatMenu::UpdateNoMenuText() {
    eng::SceneObject* b = buttonNoMenu.get();
    eng::SceneObject* label = b ? b->findDeep("Label") : nullptr;
    // The label names what a press will do, not the present state: while NoMenu is true it reads
    // "Enable". A missing button, label or text is passed over.
    if (auto* t = label ? label->get<eng::Text>() : nullptr)
        t->text = GameRemoteConfig::NoMenu ? "Enable\nMenu" : "Disable\nMenu";
}

void CheatMenu::OnUnlockAllMode() {
    GameManager* g = gm();
    if (!g) return;
    for (const GamePlayConfig& row : GlobalInfo::GamePlayConfigs.Items) {
        // Modes not marked ready stay locked even here.
        if (!row.isReady) continue;
        g->userData.UnlockMode(row.modeName);
        refreshHome();
    }
}

void CheatMenu::OnAddMoney() {
    // Added in 64 bits and capped, since the sum could overflow: 2147483000 coins become
    // 2147483647, not a negative amount.
    if (GameManager* g = gm())
        g->userData.setMoney(
            static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{g->userData.money()} + 1000)));
}

void CheatMenu::OnAddMedal() {
    if (GameManager* g = gm()) {
        // A badge is one more counted win, capped in the same way as the coins.
        g->userData.setCountWin(
            static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{g->userData.countWin()} + 1)));
        refreshHome();
    }
}

void CheatMenu::OnUnlockOutfit() {
    GameManager* g = gm();
    if (!g) return;
    for (OutfitUnlock& o : g->userData.outfitUnlocks)
        o.isUnlocked = true;
    // The flags are written straight into the record's list, so the save is asked for explicitly,
    // and before the shop is refreshed.
    g->SaveUserData();
    refreshShop();
}

void CheatMenu::OnUnlockSkin() {
    GameManager* g = gm();
    if (!g) return;
    for (SkinUnlock& s : g->userData.skinUnlocks)
        s.isUnlocked = true;
    g->SaveUserData();
    refreshShop();
}

void CheatMenu::OnShowNewOutfit() {
    // The callback is empty because nothing has to follow the gift.
    if (GameManager* g = gm()) g->ShowUnlockNextOutfit([] {});
}

// A mode in play ends its attempt itself, so it stops its rules and reports nothing more.
void CheatMenu::OnWin() {
    // With the result already on top, another press must not report a second win.
    if (topPopupIs(GlobalInfo::CompletePopup)) return;
    if (ModeControllerBase* mode = modeInPlay())
        mode->ForceResult(true);
    else if (GameManager* g = gm())
        g->LevelCompleted(false);
}

void CheatMenu::OnLose(bool canRevive) {
    if (topPopupIs(GlobalInfo::FailPopup)) return;
    // Both routes carry canRevive, so the two lose buttons differ only in that value.
    if (ModeControllerBase* mode = modeInPlay())
        mode->ForceResult(false, canRevive);
    else if (GameManager* g = gm())
        g->LevelFailed(canRevive);
}

void CheatMenu::OnShowRate() {
    if (topPopupIs(GlobalInfo::RatePopup)) return;
    CanvasManager::Push(GlobalInfo::RatePopup);
}

void CheatMenu::OnCheatWin() {
    // Only raises the event; what happens is up to whoever listens.
    GameManager::onShowCheat.invoke();
}

void CheatMenu::OnShowLog() {
    GameManager* g = gm();
    if (!g) return;
    // Created on first use in GameManager's scene and kept by GameManager, so it does not depend
    // on this menu staying open. It starts inactive, so the toggle below shows it on the first
    // press.
    if (!g->debugConsoleObject) g->debugConsoleObject = DebugConsole::Create(*g->object()->scene());
    eng::SceneObject* console = g->debugConsoleObject.get();
    console->setActive(!console->activeSelf());
}

void CheatMenu::OnNoMenu() {
    GameRemoteConfig::NoMenu = !GameRemoteConfig::NoMenu;
    UpdateNoMenuText();
}

void TestGameManager::onCreate() {
    eng::destroy(this);
}

} // namespace Quorrel
