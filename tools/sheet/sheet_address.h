#pragma once
// The config sheet's addresses. The host, document key and tab ids come from the command
// line or settings, so each is checked against its strict form before it goes into an
// address: nothing typed can add a path, a query parameter or another host.
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Settings;
}

namespace SheetAddress {

// Settings read by the sheet import (registered by RegisterSheetSettings()).
inline constexpr const char* kHostSetting = "config_sheet_host";
inline constexpr const char* kDocumentSetting = "config_sheet_key";
// Tab ids per table: "config_sheet_gid_modes", "config_sheet_gid_skins", "config_sheet_gid_outfits".
inline constexpr const char* kTabSettingPrefix = "config_sheet_gid_";
// The spreadsheet service the sheets live on.
inline constexpr const char* kDefaultHost = "https://docs.google.com";

void RegisterSheetSettings(eng::Settings& settings);

struct Address {
    std::string host; // "https://name[:port]", checked by CheckHost
    std::string document;
    std::string tab;
};

// Each returns nullopt when the text is acceptable, else what is wrong with it.
// Host: http:// or https://, then a name of letters, digits, "." and "-" (no user part),
// an optional port, an optional "/" and nothing else.
std::optional<std::string> CheckHost(std::string_view host);
// Document key: exactly 44 characters of letters, digits, "_" and "-".
std::optional<std::string> CheckDocument(std::string_view key);
// Tab id: 1 to 12 decimal digits.
std::optional<std::string> CheckTab(std::string_view tab);
// All three.
std::optional<std::string> Check(const Address& address);

// The CSV export of one tab, and the editing page the authors open. The address must
// have passed Check().
std::string ExportUrl(const Address& address);
std::string EditUrl(const Address& address);

} // namespace SheetAddress
