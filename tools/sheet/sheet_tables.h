#pragma once
// The three tables the config sheet fills: the mode table (GamePlayConfigs.json "Items")
// and the skin and outfit lists (SkinConfigs.json "Skins" and "Outfits"). Import turns a
// tab's CSV into the table's JSON list with the table's authoring rules applied; export
// turns our JSON table into CSV the import reads back to the same list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/game_play_config.h"
#include "data/tables/skin_config.h"
#include "engine/core/json.h"
#include "tools/sheet/sheet_fields.h"

enum class SheetTableKind { Modes, Skins, Outfits };

// "modes", "skins", "outfits".
std::optional<SheetTableKind> ParseSheetTableKind(std::string_view name);
const char* SheetTableName(SheetTableKind kind);
// The key of the table's list in its JSON file: "Items", "Skins", "Outfits".
const char* SheetListKey(SheetTableKind kind);

// Field tables: the header names the sheet may use, in the order the export writes them.
// A skin's outfitConfigs has no column: it is rebuilt from outfitTexture and outfitAvatar.
const std::vector<SheetField<GamePlayConfig>>& ModeSheetFields();
const std::vector<SheetField<Data::SkinConfig>>& SkinSheetFields();
const std::vector<SheetField<Data::OutfitConfig>>& OutfitSheetFields();

// The mode title that carries a comma, which the sheet cannot hold: the sheet writes it
// without the comma and the import puts it back.
inline constexpr std::string_view kSheetRedGreenLight = "Red Green Light";
inline constexpr std::string_view kRedGreenLight = "Red, Green Light";

struct SheetImport {
    std::string error; // empty on success
    eng::Json list;    // the table's rows as JSON, the data layer's field order
    bool ok() const { return error.empty(); }
};

// CSV text -> the table's list. Modes: "Red Green Light" becomes "Red, Green Light".
// Skins: rows without a bodyTemplate are dropped, and outfitConfigs is rebuilt pairing
// outfitTexture and outfitAvatar line by line (lists of different lengths stop the
// import). Fails on a cell that does not convert, a missing key column (modeName or id)
// or a table with no rows.
SheetImport ImportSheet(SheetTableKind kind, std::string_view csv);

struct SheetDocument {
    std::string error;
    eng::Json doc;
    bool ok() const { return error.empty(); }
};

// The table file with the list put in place. existing is the file's current text
// (nullopt: no file yet); its other keys and their order are kept. A file that is there
// but not a JSON object fails: it is not ours to overwrite.
SheetDocument PlaceInDocument(SheetTableKind kind, const std::optional<std::string>& existing,
                              eng::Json list);

struct SheetExport {
    std::string error;
    std::string csv;
    bool ok() const { return error.empty(); }
};

// A table file's list as CSV: a header row of field names, a notes row, then one row per
// record, CR LF line ends. Fails when a value would not read back: a comma, quote or
// carriage return in a cell, an empty first cell, an empty line in a list.
SheetExport ExportSheet(SheetTableKind kind, const eng::Json& doc);
