// The mode table and the skin and outfit table files: any text gives a table or a clear
// refusal, and a table that was read writes back into one that reads the same.
#include "data/tables/game_play_config.h"
#include "data/tables/skin_config.h"
#include "fuzz/fuzz_target.h"

QUORREL_FUZZ_TARGET(tables) {
    fuzz::quietLog();
    const std::optional<eng::Json> doc = eng::parseJson(fuzz::text(data, size));
    if (!doc) return 0;
    if (const std::optional<GamePlayConfigs> modes = GamePlayConfigs::FromJson(*doc)) {
        FUZZ_CHECK(!modes->Items.empty());
        const eng::Json written = modes->ToJson();
        const std::optional<GamePlayConfigs> back = GamePlayConfigs::FromJson(written);
        FUZZ_CHECK(back && back->ToJson() == written);
        (void)modes->IndexOf(ModeName::GlassBridge);
    }
    if (const std::optional<Data::SkinConfigs> skins = Data::SkinConfigs::FromJson(*doc)) {
        FUZZ_CHECK(!skins->Skins.empty());
        const eng::Json written = skins->ToJson();
        const std::optional<Data::SkinConfigs> back = Data::SkinConfigs::FromJson(written);
        FUZZ_CHECK(back && back->ToJson() == written);
        (void)skins->GetSkin(13);
    }
    return 0;
}
