// The modes of the game, one line each; a mode's table row says whether it is ready.
#include "app/game_content.h"
#include "modes/crocodile/crocodile_mode.h"
#include "modes/dalgona/dalgona_mode.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/glassbridge/glassbridge_mode.h"
#include "modes/marbles/marbles_mode.h"
#include "modes/missionshooter/missionshooter_mode.h"
#include "modes/nightkilling/nightkilling_mode.h"
#include "modes/redlight/redlight_mode.h"
#include "modes/roulette/roulette_mode.h"
#include "modes/slappaper/slappaper_mode.h"
#include "modes/tugofwar/tugofwar_mode.h"

namespace app {

void registerGameModes() {
    CrocodileDentist::Register();
    Dalgona_Candy::Register();
    FinalRound::Register();
    GlassBridge::Register();
    MissionShooter::Register();
    NightKilling::Register();
    RedLightGreenLight::Register();
    ShootingMarble::Register();
    RussianRoulette::Register();
    SlapPaper::Register();
    TugOfWar::Register();
}

} // namespace app
