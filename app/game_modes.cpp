// The modes of the game, one line each; a mode's table row says whether it is ready.
#include "app/game_content.h"
#include "modes/dalgona/dalgona_mode.h"
#include "modes/finalround/finalround_mode.h"
#include "modes/marbles/marbles_mode.h"
#include "modes/redlight/redlight_mode.h"
#include "modes/slappaper/slappaper_mode.h"
#include "modes/tugofwar/tugofwar_mode.h"

namespace app {

void registerGameModes() {
    Dalgona_Candy::Register();
    FinalRound::Register();
    RedLightGreenLight::Register();
    ShootingMarble::Register();
    SlapPaper::Register();
    TugOfWar::Register();
}

} // namespace app
