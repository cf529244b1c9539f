/*
 * Converts the mode table to and from JSON and finds rows by mode. FromJson reads each row through
 * a FieldReader, which logs bad fields, and gives nullopt when nothing usable is left. LoadFile
 * hands FromJson and BuiltIn to the shared table loader, and Load only builds the path for it.
 */
#include "data/tables/game_play_config.h"

#include "data/tables/json_fields.h"
#include "data/tables/table_file.h"

eng::Json ToJson(const GamePlayConfig& row) {
    // The mode is written as its number, so a value outside the enumeration survives writing and
    // reading back.
    return {
        {"modeName", static_cast<int32_t>(row.modeName)},
        {"gameName", row.gameName},
        {"sceneName", row.sceneName},
        {"gameImage", row.gameImage},
        {"buttonBackground", row.buttonBackground},
        {"nameTagColor", colorToJson(row.nameTagColor)},
        {"nameColor", colorToJson(row.nameColor)},
        {"outLineColor", colorToJson(row.outLineColor)},
        {"isReady", row.isReady},
        {"requireBadge", row.requireBadge},
    };
}

eng::Json GamePlayConfigs::ToJson() const {
    eng::Json items = eng::Json::array();
    // The leading :: is needed in the loop body: inside this member the plain name finds only the
    // member ToJson, which takes no row.
    for (const GamePlayConfig& row : Items)
        items.push_back(::ToJson(row));
    return {{"Items", std::move(items)}};
}

std::optional<GamePlayConfigs> GamePlayConfigs::FromJson(const eng::Json& doc) {
    FieldReader table(doc, "GamePlayConfigs");
    const eng::Json* items = table.array("Items");
    if (!items) {
        // A document that is not an object and an "Items" of the wrong type are already logged by
        // the reader, so only a missing key is reported here.
        if (table.isObject() && !table.faulty()) table.fault("has no \"Items\" array");
        return std::nullopt;
    }
    GamePlayConfigs out;
    for (size_t i = 0; i < items->size(); ++i) {
        const eng::Json& item = (*items)[i];
        // The number is the position in the document; once a row is skipped, later rows sit at
        // lower indexes in Items.
        FieldReader r(item, fmt::format("GamePlayConfigs row {}", i));
        GamePlayConfig row;
        if (!r.requiredField("modeName", row.modeName)) continue; // logged
        r.field("gameName", row.gameName)
            .field("sceneName", row.sceneName)
            .field("gameImage", row.gameImage)
            .field("buttonBackground", row.buttonBackground)
            .field("nameTagColor", row.nameTagColor)
            .field("nameColor", row.nameColor)
            .field("outLineColor", row.outLineColor)
            .field("isReady", row.isReady)
            .field("requireBadge", row.requireBadge);
        out.Items.push_back(std::move(row));
    }
    if (out.Items.empty()) {
        table.fault("has no usable rows");
        return std::nullopt;
    }
    return out;
}

GamePlayConfigs GamePlayConfigs::BuiltIn() {
    GamePlayConfig row;
    row.modeName = ModeName::RedLightGreenLight;
    row.gameName = "Red, Green Light";
    row.sceneName = "RedLightGreenLight";
    row.gameImage = "UI/Modes/RedLightGreenLight";
    row.buttonBackground = "UI/Modes/ButtonBackground";
    row.isReady = true;
    row.requireBadge = 0;
    return {{row}};
}

GamePlayConfigs GamePlayConfigs::LoadFile(const std::string& path, TableStatus* status) {
    return loadTableFile<GamePlayConfigs>(path, jsonTable<GamePlayConfigs>(&GamePlayConfigs::FromJson),
                                          &GamePlayConfigs::BuiltIn, status);
}

GamePlayConfigs GamePlayConfigs::Load(const std::string& assetRoot, TableStatus* status) {
    return LoadFile(assetRoot + "/" + kResource + ".json", status);
}

std::optional<size_t> GamePlayConfigs::IndexOf(ModeName mode) const {
    // Duplicate modes are not removed on reading, so the earliest row answers for its mode.
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].modeName == mode) return i;
    return std::nullopt;
}
