// The game's content as a started run registers it: the contestant and effect templates,
// with a body template for every skin of the table the run loaded.
#include <gtest/gtest.h>

#include "app/host.h"
#include "engine/core/resources.h"
#include "gameplay/character/character.h"
#include "gameplay/effects/effect_templates.h"
#include "shell/game/global_info.h"
#include "support/driver_process.h"

TEST(GameContent, ARunRegistersTheContestantAndEffectTemplatesFromItsSkinTable) {
    app::Options o;
    o.headless = true;
    o.dataDir = testing_support::freshDataDir("game-content");
    o.seed = 5;
    o.seedGiven = true;
    o.network = app::NetworkMode::Online;
    app::Host host(o);
    std::string error;
    ASSERT_TRUE(host.start(error)) << error;
    host.frame();

    eng::Resources& res = eng::Resources::global();
    for (const char* path :
         {Quorrel::Character::kTemplate, Quorrel::effects::Bullet, Quorrel::effects::BulletImpact,
          Quorrel::effects::BloodSpray, Quorrel::effects::BloodPool})
        EXPECT_TRUE(res.hasTemplate(path)) << path;
    ASSERT_FALSE(Quorrel::GlobalInfo::SkinConfigs.Skins.empty());
    for (const Data::SkinConfig& skin : Quorrel::GlobalInfo::SkinConfigs.Skins)
        EXPECT_TRUE(res.hasTemplate(skin.bodyTemplate))
            << "skin " << skin.id << " body " << skin.bodyTemplate;
    const eng::SceneObject* avatar = res.loadTemplate(Quorrel::Character::kTemplate);
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->get<Quorrel::Character>(), nullptr);
}
