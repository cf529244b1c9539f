/*
 * Converts the skin and outfit lists to and from JSON, looks skins up by id and supplies a
 * built-in table. FromJson runs readList once per list, with readSkin or readOutfit turning each
 * item into a row or dropping it. A list without usable rows is replaced on its own, so a loaded
 * table can mix rows from the file with built-in ones. LoadFile passes FromJson and BuiltIn to the
 * shared table loader.
 */
#include "data/tables/skin_config.h"

#include "data/tables/json_fields.h"
#include "data/tables/table_file.h"

namespace Data {

// Writes outfitConfigs as well as the two parallel source arrays, under the same keys that
// readSkin reads, so both forms survive a round trip.
eng::Json ToJson(const SkinConfig& skin) {
    eng::Json outfits = eng::Json::array();
    for (const SkinOutfit& o : skin.outfitConfigs)
        outfits.push_back({{"outfitTexture", o.outfitTexture}, {"outfitAvatar", o.outfitAvatar}});
    return {
        {"id", skin.id},
        {"name", skin.name},
        {"icon", skin.icon},
        {"unlockType", static_cast<int32_t>(skin.unlockType)},
        {"price", skin.price},
        {"bodyTemplate", skin.bodyTemplate},
        {"speed", skin.speed},
        {"isShow", skin.isShow},
        {"isUseHead", skin.isUseHead},
        {"outfitConfigs", std::move(outfits)},
        {"outfitTexture", skin.outfitTexture},
        {"outfitAvatar", skin.outfitAvatar},
    };
}

eng::Json ToJson(const OutfitConfig& outfit) {
    return {{"id", outfit.id}, {"icon", outfit.icon}, {"name", outfit.name}};
}

eng::Json SkinConfigs::ToJson() const {
    eng::Json skins = eng::Json::array(), outfits = eng::Json::array();
    for (const SkinConfig& s : Skins)
        skins.push_back(Data::ToJson(s));
    for (const OutfitConfig& o : Outfits)
        outfits.push_back(Data::ToJson(o));
    return {{"Skins", std::move(skins)}, {"Outfits", std::move(outfits)}};
}

// The result refers into Skins, so it is valid only until that list changes. An unknown id gives
// the first skin without a log line.
const SkinConfig& SkinConfigs::GetSkin(int32_t id) const {
    for (const SkinConfig& s : Skins)
        if (s.id == id) return s;
    if (!Skins.empty()) return Skins.front();
    // Static, because the caller gets a reference that must outlive this call, and a copy, because
    // the table from BuiltIn() is gone after this statement. It is built once, on the first call
    // that needs it.
    static const SkinConfig fallback = BuiltIn().Skins.front();
    eng::log::error("SkinConfigs: the skin list is empty; a built-in skin stands in for skin {}", id);
    return fallback;
}

namespace {

std::optional<SkinConfig> readSkin(const eng::Json& item, size_t i) {
    FieldReader r(item, fmt::format("SkinConfigs skin {}", i));
    SkinConfig s;
    // Without an id the row could not be told from skin 0, the default, so it is dropped.
    if (!r.requiredField("id", s.id)) return std::nullopt;
    r.field("name", s.name)
        .field("icon", s.icon)
        .field("unlockType", s.unlockType)
        .field("price", s.price)
        .field("bodyTemplate", s.bodyTemplate)
        .field("speed", s.speed)
        .field("isShow", s.isShow)
        .field("isUseHead", s.isUseHead)
        .field("outfitTexture", s.outfitTexture)
        .field("outfitAvatar", s.outfitAvatar);
    if (const eng::Json* outfits = r.array("outfitConfigs")) {
        for (size_t k = 0; k < outfits->size(); ++k) {
            // A bad entry keeps its place (empty paths): entries are indexed by outfit.
            SkinOutfit o;
            // Builds on the skin's own context, so a log line reads like "SkinConfigs skin 3
            // outfit 1".
            FieldReader e((*outfits)[k], fmt::format("{} outfit {}", r.context(), k));
            e.field("outfitTexture", o.outfitTexture).field("outfitAvatar", o.outfitAvatar);
            s.outfitConfigs.push_back(std::move(o));
        }
    }
    return s;
}

std::optional<OutfitConfig> readOutfit(const eng::Json& item, size_t i) {
    FieldReader r(item, fmt::format("SkinConfigs outfit {}", i));
    OutfitConfig o;
    if (!r.requiredField("id", o.id)) return std::nullopt;
    r.field("icon", o.icon).field("name", o.name);
    return o;
}

// False when the file gave no usable row and the built-in list stands in.
template <typename T, typename Read>
bool readList(FieldReader& table, const char* key, std::vector<T>& out, Read read,
              const std::vector<T>& builtIn) {
    // Rows keep their file order. The reader gets the position in the file, so log lines stay
    // right after a dropped row.
    if (const eng::Json* items = table.array(key)) {
        for (size_t i = 0; i < items->size(); ++i)
            if (auto row = read((*items)[i], i)) out.push_back(std::move(*row));
    }
    // A missing key, a wrong type, an empty array and an array of bad rows all end here as an
    // empty list.
    if (!out.empty()) return true;
    table.fault(fmt::format("has no usable \"{}\"; the built-in list is used", key));
    out = builtIn;
    return false;
}

} // namespace

std::optional<SkinConfigs> SkinConfigs::FromJson(const eng::Json& doc) {
    FieldReader table(doc, "SkinConfigs");
    if (!table.isObject()) return std::nullopt;
    const SkinConfigs builtIn = BuiltIn();
    SkinConfigs out;
    // Both lists are read before the test below. Called inside that condition, the second read
    // would be skipped whenever the first succeeded, leaving Outfits empty.
    const bool skins = readList(table, "Skins", out.Skins, readSkin, builtIn.Skins);
    const bool outfits = readList(table, "Outfits", out.Outfits, readOutfit, builtIn.Outfits);
    // Given up only when both lists fell back; one usable list is enough to keep the table.
    if (!skins && !outfits) return std::nullopt;
    return out;
}

SkinConfigs SkinConfigs::BuiltIn() {
    SkinConfigs t;
    t.Outfits.push_back({.id = 0, .icon = "UI/Outfits/Outfit_0", .name = "Classic"});
    // Price and unlockType keep their defaults, 0 and None, which makes these skins free. Id 12
    // gives "Contestant 12" with the body "Characters/Skin_12".
    for (int32_t id = 12; id <= 18; ++id) {
        const std::string n = fmt::format("{:02}", id);
        SkinConfig s;
        s.id = id;
        s.name = "Contestant " + n;
        s.icon = "UI/Skins/Skin_" + n;
        s.bodyTemplate = "Characters/Skin_" + n;
        s.speed = 5.0f;
        s.isShow = true;
        // One entry, at index 0, matches the single outfit pushed above.
        s.outfitConfigs.push_back({"Skins/Skin_" + n + "/Outfit_0", "UI/Skins/Skin_" + n + "/Outfit_0"});
        t.Skins.push_back(std::move(s));
    }
    return t;
}

SkinConfigs SkinConfigs::LoadFile(const std::string& path, TableStatus* status) {
    return loadTableFile<SkinConfigs>(path, jsonTable<SkinConfigs>(&SkinConfigs::FromJson),
                                      &SkinConfigs::BuiltIn, status);
}

SkinConfigs SkinConfigs::Load(const std::string& assetRoot, TableStatus* status) {
    return LoadFile(assetRoot + "/" + kResource + ".json", status);
}

} // namespace Data
