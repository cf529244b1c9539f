// The configuration sheet: a cell read as any field type writes back into a cell that
// reads the same, and a whole sheet that imports exports into one that imports the same.
#include <cmath>
#include <string>

#include "fuzz/fuzz_target.h"
#include "tools/sheet/sheet_cells.h"
#include "tools/sheet/sheet_tables.h"

namespace {

bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool same(const eng::Color& a, const eng::Color& b) {
    return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a);
}
bool same(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}
template <typename T> bool same(const T& a, const T& b) {
    return a == b;
}

template <typename T> void roundTrip(std::string_view cell) {
    T value{};
    if (!SheetCells::ReadCell(cell, value)) return;
    const std::optional<std::string> written = SheetCells::WriteCell(value);
    if (!written) return;
    T back{};
    FUZZ_CHECK(SheetCells::ReadCell(*written, back));
    FUZZ_CHECK(same(back, value));
}

} // namespace

QUORREL_FUZZ_TARGET(sheet_cells) {
    fuzz::quietLog();
    if (size == 0) return 0;
    // The first byte chooses what the rest is read as: one cell type, or one sheet tab.
    const uint8_t choice = data[0] % 13;
    const std::string_view text = fuzz::text(data + 1, size - 1);
    if (choice >= 10) {
        const SheetTableKind kind = choice == 10   ? SheetTableKind::Modes
                                    : choice == 11 ? SheetTableKind::Skins
                                                   : SheetTableKind::Outfits;
        const SheetImport imported = ImportSheet(kind, text);
        if (!imported.ok()) return 0;
        const SheetExport exported = ExportSheet(kind, eng::Json{{SheetListKey(kind), imported.list}});
        if (!exported.ok()) return 0;
        const SheetImport again = ImportSheet(kind, exported.csv);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again.list == imported.list);
        return 0;
    }
    // A cell as the reader gets it: not empty, carriage returns gone.
    std::string cell(text);
    std::erase(cell, '\r');
    if (cell.empty()) return 0;
    using Check = void (*)(std::string_view);
    static constexpr Check kTypes[] = {roundTrip<int32_t>,
                                       roundTrip<float>,
                                       roundTrip<bool>,
                                       roundTrip<std::string>,
                                       roundTrip<eng::Color>,
                                       roundTrip<ModeName>,
                                       roundTrip<UnlockType>,
                                       roundTrip<std::vector<std::string>>,
                                       roundTrip<std::vector<int32_t>>,
                                       roundTrip<std::vector<float>>};
    kTypes[choice](cell);
    return 0;
}
