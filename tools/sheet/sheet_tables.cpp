/*
 * Turns a tab's CSV into a table's JSON list and back. An import goes through fill, which has
 * FillData build records from the kind's field table; a step per kind then applies that table's
 * rules, and listJson makes the list that PlaceInDocument puts into the file's document. Export
 * reads records from the document and writes them through the same field tables, so header names
 * and cell forms agree in both directions. Failures travel as text in the result structs, where an
 * empty error means success.
 */
#include "tools/sheet/sheet_tables.h"

#include <algorithm>

#include "engine/core/log.h"
#include "tools/sheet/table_json.h"

using Data::OutfitConfig;
using Data::SkinConfig;

namespace {

struct KindNames {
    SheetTableKind kind;
    const char* name;
    const char* listKey;
};
// Command-line names and list keys both come from here. A new kind needs a row in this table as
// well as a case in ImportSheet.
constexpr KindNames kKinds[] = {
    {SheetTableKind::Modes, "modes", "Items"},
    {SheetTableKind::Skins, "skins", "Skins"},
    {SheetTableKind::Outfits, "outfits", "Outfits"},
};

const KindNames& namesOf(SheetTableKind kind) {
    for (const KindNames& k : kKinds)
        if (k.kind == kind) return k;
    // Reached only by a value without a row in kKinds; the three enumerators each have one.
    return kKinds[0];
}

} // namespace

std::optional<SheetTableKind> ParseSheetTableKind(std::string_view name) {
    for (const KindNames& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

const char* SheetTableName(SheetTableKind kind) {
    return namesOf(kind).name;
}
const char* SheetListKey(SheetTableKind kind) {
    return namesOf(kind).listKey;
}

const std::vector<SheetField<GamePlayConfig>>& ModeSheetFields() {
    using R = GamePlayConfig;
    // Built on the first call and shared from then on. The order matters for export: the first
    // field becomes the first column, and an empty first cell ends the table on import, so the
    // field in front must be one that always has text.
    static const std::vector<SheetField<R>> fields = {
        sheetField("modeName", &R::modeName),
        sheetField("gameName", &R::gameName),
        sheetField("sceneName", &R::sceneName),
        sheetField("gameImage", &R::gameImage),
        sheetField("buttonBackground", &R::buttonBackground),
        sheetField("nameTagColor", &R::nameTagColor),
        sheetField("nameColor", &R::nameColor),
        sheetField("outLineColor", &R::outLineColor),
        sheetField("isReady", &R::isReady),
        sheetField("requireBadge", &R::requireBadge),
    };
    return fields;
}

const std::vector<SheetField<SkinConfig>>& SkinSheetFields() {
    using R = SkinConfig;
    // outfitTexture and outfitAvatar are read as separate lists; importSkins checks that they
    // match in length and builds outfitConfigs from them afterwards.
    static const std::vector<SheetField<R>> fields = {
        sheetField("id", &R::id),
        sheetField("name", &R::name),
        sheetField("icon", &R::icon),
        sheetField("unlockType", &R::unlockType),
        sheetField("price", &R::price),
        sheetField("bodyTemplate", &R::bodyTemplate),
        sheetField("speed", &R::speed),
        sheetField("isShow", &R::isShow),
        sheetField("isUseHead", &R::isUseHead),
        sheetField("outfitTexture", &R::outfitTexture),
        sheetField("outfitAvatar", &R::outfitAvatar),
    };
    return fields;
}

const std::vector<SheetField<OutfitConfig>>& OutfitSheetFields() {
    using R = OutfitConfig;
    // Import matches columns by header name, so a sheet may order them differently; this order
    // shapes only what export writes.
    static const std::vector<SheetField<R>> fields = {
        sheetField("id", &R::id),
        sheetField("icon", &R::icon),
        sheetField("name", &R::name),
    };
    return fields;
}

namespace {

template <typename T, typename ToJson> eng::Json listJson(const std::vector<T>& records, ToJson toJson) {
    eng::Json list = eng::Json::array();
    for (const T& r : records)
        list.push_back(toJson(r));
    TidyFloats(list);
    return list;
}

// The shared first half of the three imports. On failure it has already set out.error, so a caller
// that gets nullopt just returns.
template <typename T>
std::optional<FillResult<T>> fill(std::string_view csv, const std::vector<SheetField<T>>& fields,
                                  const char* key, SheetImport& out) {
    // Left in place, the mark would become part of the first header name, that column would match
    // no field, and a key column there would count as missing.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3); // a byte-order mark from a local editor
    FillResult<T> filled = FillData(ReadConfigSheet::SplitCsvGrid(csv), fields, key);
    if (!filled.ok()) {
        out.error = std::move(filled.error);
        return std::nullopt;
    }
    // FillData reports success with no records when the table ends before its first data row.
    // Without this check an empty list would replace the rows already in the file.
    if (filled.records.empty()) {
        out.error = "the sheet has no data rows (they start on row 3)";
        return std::nullopt;
    }
    return filled;
}

void importModes(std::string_view csv, SheetImport& out) {
    auto filled = fill(csv, ModeSheetFields(), "modeName", out);
    if (!filled) return;
    // Only the exact title is changed. ExportSheet makes the opposite swap, so the title survives
    // a round trip.
    for (GamePlayConfig& row : filled->records)
        if (row.gameName == kSheetRedGreenLight) row.gameName = kRedGreenLight;
    out.list = listJson(filled->records, [](const GamePlayConfig& r) { return ToJson(r); });
}

void importSkins(std::string_view csv, SheetImport& out) {
    auto filled = fill(csv, SkinSheetFields(), "id", out);
    if (!filled) return;
    std::vector<SkinConfig> skins;
    for (size_t i = 0; i < filled->records.size(); ++i) {
        SkinConfig& s = filled->records[i];
        // sheetRows counts from 0 while messages count from 1: the first record has index 2 and is
        // reported as row 3.
        const size_t row = filled->sheetRows[i] + 1;
        // Comes before the length check, so a row that is left out cannot stop the import with
        // unequal lists.
        if (s.bodyTemplate.empty()) {
            eng::log::info("Sheet row {} (skin {}) has no bodyTemplate; it is left out", row, s.id);
            continue;
        }
        // Text lists drop empty lines when read: three avatar lines with a blank one in the middle
        // give two elements, which fails here against three textures instead of pairing the wrong
        // lines.
        if (s.outfitTexture.size() != s.outfitAvatar.size()) {
            out.error =
                fmt::format("row {} (skin {}): outfitTexture has {} lines and outfitAvatar {}; they pair up "
                            "line by line",
                            row, s.id, s.outfitTexture.size(), s.outfitAvatar.size());
            return;
        }
        // Starting from empty makes the pairs exactly the lines of the two columns, whatever a
        // default record holds.
        s.outfitConfigs.clear();
        for (size_t k = 0; k < s.outfitTexture.size(); ++k)
            s.outfitConfigs.push_back({s.outfitTexture[k], s.outfitAvatar[k]});
        skins.push_back(std::move(s));
    }
    // fill only makes sure that rows were read; the loop above may have left out every one of
    // them.
    if (skins.empty()) {
        out.error = "no skin row has a bodyTemplate";
        return;
    }
    // A gap in this range is only logged; the import still succeeds.
    for (int32_t bot = 12; bot <= 18; ++bot) {
        if (std::none_of(skins.begin(), skins.end(), [bot](const SkinConfig& s) { return s.id == bot; }))
            eng::log::warn("The skins have no skin {}; the bots wear skins 12 to 18", bot);
    }
    out.list = listJson(skins, [](const SkinConfig& s) { return Data::ToJson(s); });
}

void importOutfits(std::string_view csv, SheetImport& out) {
    auto filled = fill(csv, OutfitSheetFields(), "id", out);
    if (!filled) return;
    out.list = listJson(filled->records, [](const OutfitConfig& o) { return Data::ToJson(o); });
}

} // namespace

// Each import step assigns out.list last, so the list is filled only when error is empty. Check
// ok() before using it.
SheetImport ImportSheet(SheetTableKind kind, std::string_view csv) {
    SheetImport out;
    switch (kind) {
    case SheetTableKind::Modes:
        importModes(csv, out);
        break;
    case SheetTableKind::Skins:
        importSkins(csv, out);
        break;
    case SheetTableKind::Outfits:
        importOutfits(csv, out);
        break;
    }
    return out;
}

SheetDocument PlaceInDocument(SheetTableKind kind, const std::optional<std::string>& existing,
                              eng::Json list) {
    SheetDocument out;
    // An existing but empty file is not the same as no file: its text goes to the parser and
    // fails, rather than starting a new document.
    if (existing) {
        std::string parseError;
        std::optional<eng::Json> doc = eng::parseJson(*existing, &parseError);
        // A null doc means the text did not parse, and only then does parseError have something to
        // say; otherwise the JSON is valid but of another type.
        if (!doc || !doc->is_object()) {
            out.error = doc ? "the table file is not a JSON object; fix or remove it first"
                            : "the table file is not valid JSON (" + parseError + "); fix or remove it first";
            return out;
        }
        out.doc = std::move(*doc);
    } else if (kind == SheetTableKind::Modes) {
        out.doc = {{"Items", eng::Json::array()}};
    } else {
        // Skins and outfits share one file, so both keys are created now. Importing the other tab
        // later finds this file and replaces only its own list.
        out.doc = {{"Skins", eng::Json::array()}, {"Outfits", eng::Json::array()}};
        eng::log::warn("A new skin table file: its {} list is empty until that tab is imported too",
                       kind == SheetTableKind::Skins ? "Outfits" : "Skins");
    }
    // The old list is replaced whole, not merged: a row no longer in the sheet disappears from the
    // file.
    out.doc[SheetListKey(kind)] = std::move(list);
    return out;
}

namespace {

// A cell as the sheet export writes it; only line feeds (lists) need quotes, as cells with
// quotes or commas are refused before this.
std::string csvCell(const std::string& text) {
    return text.find('\n') == std::string::npos ? text : "\"" + text + "\"";
}

std::string csvRecord(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) line += ',';
        line += csvCell(cells[c]);
    }
    return line + "\r\n";
}

// The text is built in a local string and moved to out at the end, so a failing record leaves
// out.csv empty rather than half written.
template <typename T>
void exportRows(const std::vector<T>& records, const std::vector<SheetField<T>>& fields, SheetExport& out) {
    std::vector<std::string> header, notes;
    for (const SheetField<T>& f : fields) {
        header.push_back(f.name);
        notes.push_back(f.expected);
    }
    // These two rows do not pass the comma and quote check below, so field names and Expected
    // texts must contain neither, as in "None or Cash or Ads".
    std::string csv = csvRecord(header) + csvRecord(notes);
    for (size_t i = 0; i < records.size(); ++i) {
        // The header and notes take indexes 0 and 1, so record 0 is at index 2, which SheetPlace
        // prints as row 3.
        const size_t row = i + 2;
        std::vector<std::string> cells;
        for (size_t c = 0; c < fields.size(); ++c) {
            const std::optional<std::string> cell = fields[c].write(records[i]);
            const std::string place = SheetPlace(row, c, fields[c].name);
            if (!cell) {
                out.error = place + ": the value has no form the sheet can hold";
                return;
            }
            // Line feeds are let through because csvCell puts quotes around a cell that has them.
            if (cell->find_first_of(",\"\r") != std::string::npos) {
                out.error =
                    fmt::format("{}: {} holds a comma, quote or carriage return, which the import would "
                                "not read back",
                                place, QuoteCell(*cell));
                return;
            }
            if (c == 0 && cell->empty()) {
                out.error = place + ": an empty first cell would end the table";
                return;
            }
            cells.push_back(*cell);
        }
        csv += csvRecord(cells);
    }
    out.csv = std::move(csv);
}

// An empty array counts as nothing to export, in line with the import, which refuses a table
// without data rows. The type test comes first so that find runs only on an object.
bool hasRows(const eng::Json& doc, const char* key, SheetExport& out) {
    const auto it = doc.is_object() ? doc.find(key) : doc.end();
    if (doc.is_object() && it != doc.end() && it->is_array() && !it->empty()) return true;
    out.error = fmt::format("the table file has no \"{}\" rows to export", key);
    return false;
}

} // namespace

SheetExport ExportSheet(SheetTableKind kind, const eng::Json& doc) {
    SheetExport out;
    if (!hasRows(doc, SheetListKey(kind), out)) return out;
    if (kind == SheetTableKind::Modes) {
        std::optional<GamePlayConfigs> table = GamePlayConfigs::FromJson(doc);
        if (!table) {
            out.error = "the mode table has no usable rows";
            return out;
        }
        // Must happen before exportRows, whose comma check would refuse the title and fail the
        // whole export.
        for (GamePlayConfig& row : table->Items)
            if (row.gameName == kRedGreenLight) row.gameName = kSheetRedGreenLight;
        exportRows(table->Items, ModeSheetFields(), out);
        return out;
    }
    std::optional<Data::SkinConfigs> table = Data::SkinConfigs::FromJson(doc);
    if (!table) {
        out.error = "the skin table has no usable rows";
        return out;
    }
    if (kind == SheetTableKind::Outfits) {
        exportRows(table->Outfits, OutfitSheetFields(), out);
        return out;
    }
    // These checks only warn. Each skin is still exported, including one the import would leave
    // out.
    for (const SkinConfig& s : table->Skins) {
        if (s.bodyTemplate.empty())
            eng::log::warn("Skin {} has no bodyTemplate: the import will leave it out", s.id);
        std::vector<Data::SkinOutfit> pairs;
        for (size_t k = 0; k < std::min(s.outfitTexture.size(), s.outfitAvatar.size()); ++k)
            pairs.push_back({s.outfitTexture[k], s.outfitAvatar[k]});
        // The sizes need their own test because the pairing stops at the shorter list: three
        // textures, two avatars and two matching outfitConfigs would otherwise look equal.
        if (pairs != s.outfitConfigs || s.outfitTexture.size() != s.outfitAvatar.size())
            eng::log::warn(
                "Skin {}: outfitConfigs differs from outfitTexture and outfitAvatar paired line by line; "
                "the import rebuilds it from those lists",
                s.id);
    }
    exportRows(table->Skins, SkinSheetFields(), out);
    return out;
}
