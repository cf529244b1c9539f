/*
 * Validates the host, document key and tab id of a sheet address and formats them into an export
 * or an edit URL. Each check returns its first complaint, or nullopt when the part is acceptable.
 * The URL functions insert the parts without escaping them, so Check has to pass first.
 */
#include "tools/sheet/sheet_address.h"

#include <fmt/format.h>

#include "engine/core/settings.h"

namespace SheetAddress {

namespace {

// Plain ASCII ranges keep the answer independent of the locale and refuse bytes of accented
// letters.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// CheckHost accepts one trailing slash and the URL patterns begin with their own, so it is cut
// here to avoid a double slash.
std::string trimmedHost(std::string_view host) {
    if (host.ends_with('/')) host.remove_suffix(1);
    return std::string(host);
}

} // namespace

void RegisterSheetSettings(eng::Settings& s) {
    s.setDefault(kHostSetting, kDefaultHost);
    s.setDefault(kDocumentSetting, "");
    for (const char* table : {"modes", "skins", "outfits"})
        s.setDefault(std::string(kTabSettingPrefix) + table, "");
}

std::optional<std::string> CheckHost(std::string_view host) {
    std::string_view rest = host;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return "the host must start with http:// or https://";
    if (rest.ends_with('/')) rest.remove_suffix(1);
    // The name ends at the first colon, or takes the whole rest when there is none. A path, query
    // or user part is left inside the name or the port, where its characters or length fail the
    // checks below.
    const size_t colon = rest.find(':');
    const std::string_view name = rest.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return "the host has no name";
    for (char c : name)
        if (!isAlnum(c) && c != '.' && c != '-')
            return "the host name may hold only letters, digits, \".\" and \"-\"";
    if (colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5) return "the host's port must be 1 to 5 digits";
        for (char c : port)
            if (!isDigit(c)) return "the host's port must be 1 to 5 digits";
        // The length and digit checks must come first: with at most 99999 left, stoi can neither
        // throw nor overflow. 65535 passes and 65536 is refused.
        if (std::stoi(std::string(port)) > 65535) return "the host's port is above 65535";
    }
    return std::nullopt;
}

std::optional<std::string> CheckDocument(std::string_view key) {
    if (key.size() != 44)
        return fmt::format("the document key must be 44 characters long, not {}", key.size());
    for (char c : key)
        if (!isAlnum(c) && c != '_' && c != '-')
            return "the document key may hold only letters, digits, \"_\" and \"-\"";
    return std::nullopt;
}

std::optional<std::string> CheckTab(std::string_view tab) {
    // The id stays text, so leading zeros survive and 12 digits may exceed the 32-bit range.
    if (tab.empty() || tab.size() > 12) return "the tab id must be 1 to 12 decimal digits";
    for (char c : tab)
        if (!isDigit(c)) return "the tab id must be 1 to 12 decimal digits";
    return std::nullopt;
}

// Stops at the first failing part, so a bad host hides a bad key or tab.
std::optional<std::string> Check(const Address& a) {
    if (auto e = CheckHost(a.host)) return e;
    if (auto e = CheckDocument(a.document)) return e;
    return CheckTab(a.tab);
}

std::string ExportUrl(const Address& a) {
    return fmt::format("{}/spreadsheet/ccc?key={}&usp=sharing&output=csv&id={}&gid={}", trimmedHost(a.host),
                       a.document, a.document, a.tab);
}

std::string EditUrl(const Address& a) {
    return fmt::format("{}/spreadsheets/d/{}/edit#gid={}", trimmedHost(a.host), a.document, a.tab);
}

} // namespace SheetAddress
