#pragma once
// The skin and outfit table: what contestants can wear and what it costs. A skin is a
// contestant body; an outfit is a tracksuit pattern every skin can wear (the outfit index
// picks the entry of a skin's outfitConfigs). Stored keys keep their exact spelling.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/mode_name.h"
#include "data/tables/table_status.h"
#include "engine/core/json.h"

namespace Data {

// One skin in one outfit.
struct SkinOutfit {
    std::string outfitTexture; // texture resource path
    std::string outfitAvatar;  // picture resource path (shop avatar)

    bool operator==(const SkinOutfit&) const = default;
};

struct SkinConfig {
    int32_t id = 0;
    std::string name;
    std::string icon; // picture resource path
    UnlockType unlockType = UnlockType::None;
    int32_t price = 0;        // coins, for Cash skins
    std::string bodyTemplate; // template resource path of the body
    float speed = 0;          // running speed, metres per second
    bool isShow = false;      // listed in the shop
    bool isUseHead = false;   // the outfit texture also covers the head and hair parts
    std::vector<SkinOutfit> outfitConfigs;
    // Authoring source of outfitConfigs (parallel arrays, entry k from element k of each).
    std::vector<std::string> outfitTexture;
    std::vector<std::string> outfitAvatar;

    bool operator==(const SkinConfig&) const = default;
};

struct OutfitConfig {
    int32_t id = 0;
    std::string icon; // picture resource path
    std::string name;

    bool operator==(const OutfitConfig&) const = default;
};

eng::Json ToJson(const SkinConfig& skin);
eng::Json ToJson(const OutfitConfig& outfit);

struct SkinConfigs {
    static constexpr const char* kResource = "Data/SkinConfigs";

    std::vector<SkinConfig> Skins;
    std::vector<OutfitConfig> Outfits;

    // The first skin with that id, else the first skin. On an empty list (which the
    // loaders never produce) a default skin, logged.
    const SkinConfig& GetSkin(int32_t id) const;

    eng::Json ToJson() const;
    // Rows that are not objects or have no valid id are skipped (logged). A list that
    // ends up empty takes the built-in list. nullopt when the document is not a table.
    static std::optional<SkinConfigs> FromJson(const eng::Json& doc);

    // The bot skins 12 to 18 (free, shown; 13 is the player's first skin) and outfit 0.
    static SkinConfigs BuiltIn();
    static SkinConfigs LoadFile(const std::string& path, TableStatus* status = nullptr);
    // assetRoot + "/Data/SkinConfigs.json".
    static SkinConfigs Load(const std::string& assetRoot, TableStatus* status = nullptr);
};

} // namespace Data
