// The modes of the game, one line each; a mode's table row says whether it is ready.
#include "app/game_content.h"
#include "modes/dalgona/dalgona_scene.h"
#include "modes/redlight/red_light_scene.h"
#include "modes/slappaper/slap_paper_game_controller.h"

namespace app {

void registerGameModes() {
    Dalgona_Candy::Register();
    RedLightGreenLight::Register();
    SlapPaper::Register();
}

} // namespace app
