/*
 * Runs the command-line tool that imports a sheet tab into a JSON table file, exports such a file
 * to CSV, or prints the sheet's edit link. RunSheetImport parses the arguments into Options and
 * hands them to Run, whose go() loads the settings, fixes the table kind and picks one action,
 * import being the default. An import reads its CSV from a file or a download, converts it, places
 * it in the current document and writes only once all of that has worked. The exit code is 0 for
 * success, 1 for failed work and 2 for wrong usage.
 */
#include "tools/sheet/sheet_tool.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "tools/sheet/sheet_address.h"
#include "tools/sheet/sheet_tables.h"
#include "tools/sheet/table_json.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  quorrel-sheet-import --table modes|skins|outfits --csv FILE --out FILE.json [--dry-run]\n"
    "  quorrel-sheet-import --table modes|skins|outfits [--key KEY] [--gid N] [--host URL] --out FILE.json "
    "[--dry-run]\n"
    "  quorrel-sheet-import --table modes|skins|outfits --in FILE.json --export FILE.csv\n"
    "  quorrel-sheet-import --table modes|skins|outfits [--key KEY] [--gid N] [--host URL] --edit-url\n"
    "options for all: --settings FILE (config_sheet_host, config_sheet_key, config_sheet_gid_<table>)\n";

// Each of these takes the argument after it as its value, while kFlags stand alone. parse rejects
// a name that is in neither list, so a new option must be added to one of them.
const std::vector<std::string> kValueOptions = {"--table", "--csv", "--out",  "--in",      "--export",
                                                "--key",   "--gid", "--host", "--settings"};
const std::vector<std::string> kFlags = {"--dry-run", "--edit-url", "--help"};

// get returns a pointer into the map, null when the option was not given, so the result is good
// only while this object lives. flag tests presence and does not look at the stored bool.
struct Options {
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;
    const std::string* get(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    bool flag(const std::string& name) const { return flags.count(name) > 0; }
};

bool parse(const std::vector<std::string>& args, Options& opts, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(kFlags.begin(), kFlags.end(), a) != kFlags.end()) {
            opts.flags[a] = true;
        } else if (std::find(kValueOptions.begin(), kValueOptions.end(), a) != kValueOptions.end()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // emplace keeps the first value and reports false for a repeated option. The increment
            // steps over the value, so the loop does not read it as an option of its own.
            // Repeating a flag is harmless.
            if (!opts.values.emplace(a, args[++i]).second) {
                error = a + " is given twice";
                return false;
            }
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

// Holds references to the options, streams and settings, which must outlive it. The actions rely
// on kind_, which go() sets before calling any of them.
class Run {
  public:
    Run(const Options& opts, std::ostream& out, std::ostream& err, eng::Settings& settings,
        const DownloadDef& dl)
        : opts_(opts), out_(out), err_(err), settings_(settings), download_(dl) {}

    int go() {
        // Loaded before anything else because address() later falls back on these settings.
        if (const std::string* file = opts_.get("--settings"))
            if (!settings_.loadFile(*file, true))
                return fail("the settings file " + *file + " cannot be used");
        const std::string* table = opts_.get("--table");
        if (!table) return usage("--table is required");
        const std::optional<SheetTableKind> kind = ParseSheetTableKind(*table);
        if (!kind) return usage("--table must be modes, skins or outfits");
        kind_ = *kind;

        // The order decides when options are combined: with --export present, --edit-url has no
        // effect.
        if (opts_.get("--export")) return exportCsv();
        if (opts_.flag("--edit-url")) return editUrl();
        return import();
    }

  private:
    int usage(const std::string& why) {
        err_ << "quorrel-sheet-import: " << why << "\n" << kUsage;
        return 2;
    }
    int fail(const std::string& why) {
        err_ << "quorrel-sheet-import: " << why << "\n";
        return 1;
    }
    int failImport(const std::string& why) { return fail(why + "; nothing was written"); }

    // Presence decides, not content: an option given with an empty value still wins over the
    // setting.
    std::string optionOrSetting(const char* option, const std::string& setting) const {
        if (const std::string* v = opts_.get(option)) return *v;
        return settings_.getString(setting);
    }

    // The values are positional and must follow the field order of Address. The tab setting's name
    // ends in the table's name, as in config_sheet_gid_skins, so each table can have its own tab.
    SheetAddress::Address address() const {
        return {
            optionOrSetting("--host", SheetAddress::kHostSetting),
            optionOrSetting("--key", SheetAddress::kDocumentSetting),
            optionOrSetting("--gid", std::string(SheetAddress::kTabSettingPrefix) + SheetTableName(kind_))};
    }

    int editUrl() {
        const SheetAddress::Address a = address();
        // Check returns the problem as text, or nothing when the address can be used.
        if (auto bad = SheetAddress::Check(a)) return fail(*bad);
        out_ << SheetAddress::EditUrl(a) << "\n";
        return 0;
    }

    int exportCsv() {
        const std::string* in = opts_.get("--in");
        if (!in) return usage("--export needs --in FILE.json");
        // Not null here, since go() calls this only when --export was given.
        const std::string& target = *opts_.get("--export");
        const std::optional<std::string> text = eng::readFile(*in);
        if (!text) return fail("cannot read " + *in);
        std::string parseError;
        const std::optional<eng::Json> doc = eng::parseJson(*text, &parseError);
        if (!doc) return fail(*in + " is not valid JSON: " + parseError);
        const SheetExport csv = ExportSheet(kind_, *doc);
        if (!csv.ok()) return fail(*in + ": " + csv.error + "; nothing was written");
        if (!eng::writeFileAtomic(target, csv.csv)) return fail("cannot write " + target);
        out_ << SheetTableName(kind_) << ": " << *in << " exported to " << target << "\n";
        return 0;
    }

    // Prints its own message on failure, so the caller only has to return the exit code. source
    // names the origin for later messages: the file path or the tab.
    bool readSource(std::string& text, std::string& source) {
        if (const std::string* csv = opts_.get("--csv")) {
            std::optional<std::string> file = eng::readFile(*csv);
            if (!file) {
                failImport("cannot read " + *csv);
                return false;
            }
            text = std::move(*file);
            source = *csv;
            return true;
        }
        // Reached only without --csv, so a local import needs no host, key or gid.
        const SheetAddress::Address a = address();
        if (auto bad = SheetAddress::Check(a)) {
            failImport(*bad);
            return false;
        }
        // The document key stays out of the log and the messages.
        eng::log::info("Downloading the {} tab (gid {}) from {}", SheetTableName(kind_), a.tab, a.host);
        DownloadResult got = DownloadText(SheetAddress::ExportUrl(a), download_);
        if (!got.ok()) {
            failImport(got.error);
            return false;
        }
        text = std::move(got.body);
        source = "tab " + a.tab;
        return true;
    }

    int import() {
        const std::string* outPath = opts_.get("--out");
        if (!outPath) return usage("--out FILE.json is required");
        // Options that do not apply to an import are refused here instead of being silently
        // ignored.
        if (opts_.get("--in")) return usage("--in goes with --export");
        if (opts_.get("--csv") && (opts_.get("--key") || opts_.get("--gid") || opts_.get("--host")))
            return usage("--csv reads a local file; --key, --gid and --host are for downloads");
        std::string text, source;
        if (!readSource(text, source)) return 1;

        const SheetImport imported = ImportSheet(kind_, text);
        if (!imported.ok()) return failImport(source + ": " + imported.error);

        std::optional<std::string> existing;
        std::error_code ec;
        if (std::filesystem::exists(*outPath, ec)) {
            // A file that exists but cannot be read has to stop the import. PlaceInDocument takes
            // nullopt to mean no file yet and would start a new document, losing the other keys
            // when it is written.
            existing = eng::readFile(*outPath);
            if (!existing) return failImport("cannot read the table file " + *outPath);
        }
        // imported is const, so the list is copied and its size can still be read below.
        const SheetDocument placed = PlaceInDocument(kind_, existing, imported.list);
        if (!placed.ok()) return failImport(*outPath + ": " + placed.error);
        const std::string json = FormatTableJson(placed.doc);
        // Counts the rows that reach the file; skins left out for want of a bodyTemplate are not
        // included.
        const size_t rows = imported.list.size();
        // Placed after conversion, placing and formatting, so a dry run reports the same errors as
        // a real one up to the write itself.
        if (opts_.flag("--dry-run")) {
            out_ << SheetTableName(kind_) << ": " << rows << " rows read from " << source << "; " << *outPath
                 << " left as it is (dry run)\n";
            return 0;
        }
        if (!eng::writeFileAtomic(*outPath, json)) return failImport("cannot write " + *outPath);
        out_ << SheetTableName(kind_) << ": " << rows << " rows from " << source << " written to " << *outPath
             << "\n";
        return 0;
    }

    const Options& opts_;
    std::ostream& out_;
    std::ostream& err_;
    eng::Settings& settings_;
    DownloadDef download_;
    SheetTableKind kind_ = SheetTableKind::Modes;
};

} // namespace

int RunSheetImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   eng::Settings& settings, const DownloadDef& download) {
    // Comes before Run, which loads the settings file and looks these settings up.
    SheetAddress::RegisterSheetSettings(settings);
    Options opts;
    std::string error;
    if (!parse(args, opts, error)) {
        err << "quorrel-sheet-import: " << error << "\n" << kUsage;
        return 2;
    }
    // Checked after parsing, so --help next to an unknown argument still ends with the error and
    // code 2, but before Run, so it needs no --table.
    if (opts.flag("--help")) {
        out << kUsage;
        return 0;
    }
    return Run(opts, out, err, settings, download).go();
}
