#pragma once
// The mode table: which modes exist, their scenes, pictures, colours, readiness and badge
// thresholds. Row order is the order of the mode list and the meaning of the saved
// current-level index. Stored keys keep their exact spelling.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/mode_name.h"
#include "data/tables/table_status.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

struct GamePlayConfig {
    ModeName modeName = ModeName::RedLightGreenLight;
    std::string gameName;         // title on the mode button and popups
    std::string sceneName;        // the mode scene loaded over the resident scene
    std::string gameImage;        // picture resource path
    std::string buttonBackground; // picture resource path
    eng::Color nameTagColor;
    eng::Color nameColor;
    eng::Color outLineColor;
    bool isReady = false;     // playable; rows not ready are shown locked and never drawn
    int32_t requireBadge = 0; // badge total that unlocks the mode

    bool operator==(const GamePlayConfig&) const = default;
};

eng::Json ToJson(const GamePlayConfig& row);

struct GamePlayConfigs {
    static constexpr const char* kResource = "Data/GamePlayConfigs";

    std::vector<GamePlayConfig> Items;

    eng::Json ToJson() const;
    // Rows that are not objects or have no valid modeName are skipped (logged); other bad
    // fields keep their defaults. nullopt when the document has no usable rows.
    static std::optional<GamePlayConfigs> FromJson(const eng::Json& doc);

    // One ready red-light row needing no badges: the least a run needs to have a level.
    static GamePlayConfigs BuiltIn();
    // Reads the file; on a missing or unusable file logs and returns BuiltIn().
    static GamePlayConfigs LoadFile(const std::string& path, TableStatus* status = nullptr);
    // assetRoot + "/Data/GamePlayConfigs.json".
    static GamePlayConfigs Load(const std::string& assetRoot, TableStatus* status = nullptr);

    // Index of the first row of that mode, or nullopt.
    std::optional<size_t> IndexOf(ModeName mode) const;
};
