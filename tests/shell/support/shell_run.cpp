#include "shell/support/shell_run.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "shell/game/global_info.h"
#include "shell/mode/mode_contract.h"
#include "support/driver_process.h"

namespace testing_support {

namespace fs = std::filesystem;
using Orvane::UI::CanvasManager;

namespace {

GamePlayConfig row(ModeName mode, const std::string& scene, bool ready, int badges) {
    GamePlayConfig r;
    r.modeName = mode;
    r.gameName = ToString(mode);
    r.sceneName = scene;
    r.isReady = ready;
    r.requireBadge = badges;
    return r;
}

// An asset folder with the real skins, names and fonts and the given mode table.
std::string writeAssets(const std::string& name, const std::vector<GamePlayConfig>& rows) {
    const fs::path real = fs::path(QUORREL_BINARY_DIR) / "assets";
    const fs::path dir = fs::path(QUORREL_BINARY_DIR) / "test-data" / (name + "-assets");
    fs::remove_all(dir);
    fs::create_directories(dir / "Data");
    fs::copy_file(real / "Data" / "SkinConfigs.json", dir / "Data" / "SkinConfigs.json");
    fs::copy_file(real / NameTable::kFileName, dir / NameTable::kFileName);
    // The clips and controllers for modes with animated figures, and the fonts for pictures.
    for (const char* folder : {"Anim", "Fonts"})
        if (fs::exists(real / folder)) fs::copy(real / folder, dir / folder, fs::copy_options::recursive);
    GamePlayConfigs table;
    table.Items = rows;
    eng::writeFileAtomic((dir / "Data" / "GamePlayConfigs.json").string(), table.ToJson().dump(2));
    return dir.string();
}

} // namespace

std::vector<GamePlayConfig> DefaultRows() {
    return {row(ModeName::RedLightGreenLight, "FixtureRed", true, 0),
            row(ModeName::GlassBridge, "FixtureGlass", true, 0),
            row(ModeName::SugarHoneyCombs, "FixtureCandy", true, 2),
            row(ModeName::TugOfWar, "FixtureTug", false, 5)};
}

namespace {

// ctest runs every case in its own process at once: each case gets its own folders, also
// the cases of one parameterized test that pass the same name.
std::string caseFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return name;
    const std::string full = std::string(info->test_suite_name()) + "." + info->name();
    return name + "-" + std::to_string(std::hash<std::string>{}(full) % 1000000007u);
}

} // namespace

ShellRun::ShellRun(const std::string& baseName, ShellRunDef def) {
    const std::string name = caseFolder(baseName);
    if (def.rows.empty()) def.rows = DefaultRows();
    eng::Resources::global().setAssetRoot(writeAssets(name, def.rows));
    app::Options o;
    o.headless = !def.offscreen;
    o.offscreen = def.offscreen;
    o.width = def.width;
    o.height = def.height;
    dataDir_ = def.dataDir.empty() ? freshDataDir(name) : def.dataDir;
    o.dataDir = dataDir_;
    // One bake cache for every run, as the game processes share: a cache per data folder
    // would bake the same sounds and sprites again for each case and leave them on disk.
    o.cacheDir = (fs::path(QUORREL_BINARY_DIR) / "test-data" / "bake-cache").string();
    if (def.settings.is_object())
        eng::writeFileAtomic((fs::path(o.dataDir) / "settings.json").string(), def.settings.dump());
    o.seed = def.seed;
    o.seedGiven = true;
    o.network = app::NetworkMode::Online;
    host_ = std::make_unique<app::Host>(o);
    std::string error;
    if (!host_->start(error)) ADD_FAILURE() << "the run did not start: " << error;
    // After the start, which registers the real modes: the fixtures stand in for them.
    if (def.registerFixtures) {
        if (def.fixtureScenes.empty())
            for (const auto& r : def.rows)
                def.fixtureScenes.push_back(r.sceneName);
        for (const auto& sc : def.fixtureScenes)
            FixtureMode::Register(sc);
    }
    for (auto& [scene, builder] : def.sceneBuilders)
        Quorrel::RegisterModeScene(scene, std::move(builder));
    for (const auto& [key, value] : def.prefsInts)
        host_->prefs().setInt(key, value);
    for (const auto& [key, value] : def.prefsStrings)
        host_->prefs().setString(key, value);
}

ShellRun::~ShellRun() {
    host_.reset();
    eng::Resources::global().setAssetRoot("");
    eng::Settings::global().clearOverrides(); // a settings file of this run must not reach the next
}

Quorrel::GameManager& ShellRun::gm() {
    return *Quorrel::GameManager::Find();
}

void ShellRun::frames(int n) {
    for (int i = 0; i < n; ++i)
        host_->frame();
}

bool ShellRun::until(const std::function<bool()>& p, double seconds) {
    const double end = now() + seconds;
    while (!p()) {
        if (now() >= end) return false;
        host_->frame();
    }
    return true;
}

bool ShellRun::shown(const std::string& identifier) const {
    return CanvasManager::IsSpecificUIShown(identifier) != nullptr;
}

std::vector<std::string> ShellRun::layer(Orvane::UI::eUILayer l) const {
    std::vector<std::string> ids;
    for (auto* s : CanvasManager::OpenedInLayer(l))
        ids.push_back(s->UIIdentifier);
    return ids;
}

eng::Json ShellRun::request(const eng::Json& req) {
    auto answer = eng::parseJson(host_->driver().handle(req.dump()));
    return answer ? *answer : eng::Json();
}

std::string ShellRun::click(const std::string& path) {
    eng::Json a = request({{"cmd", "click"}, {"target", path}});
    return a.value("ok", false) ? std::string() : a.value("error", std::string("no answer"));
}

bool ShellRun::untilReady(double seconds) {
    return until(
        [this] {
            return Quorrel::GameManager::isLoad && mode() &&
                   mode()->gameState == FixtureMode::GameState::Ready &&
                   !shown(Quorrel::GlobalInfo::LoadingPopup);
        },
        seconds);
}

void ShellRun::play() {
    ASSERT_TRUE(untilReady());
    ASSERT_EQ(click("GamePlayMenu/buttonTapToPlay"), "");
    ASSERT_EQ(mode()->gameState, FixtureMode::GameState::Play);
}

} // namespace testing_support
