#include "engine/core/prefs.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

// Durability: the store runs in WAL mode with synchronous=FULL. Every set is one
// autocommit transaction, and with FULL SQLite fsyncs the write-ahead log before the
// commit returns, so a power cut after a set cannot roll it back (NORMAL would only sync
// at checkpoints). WAL needs one fsync per commit where a rollback journal needs several,
// which keeps a write of the player record cheap. SQLite syncs the folder itself when it
// creates the log; we sync it once when we create the store file.
//
// The store holds an exclusive lock from open to close, so a second process opening it
// sees SQLITE_BUSY during the check and falls back to memory; a live file is never
// mistaken for a broken one.

namespace eng {
namespace {

// The one table. The stored CREATE text is compared verbatim at open: anything else in
// the file means it is not ours.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void syncParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A store this user may not read and write (made by another user, say a run under sudo,
// or made read-only) is not a broken one: it must be left as it is. The reason, or empty.
std::string accessProblem(const std::string& path) {
    auto denied = [](const std::string& p, int mode) {
        return ::access(p.c_str(), mode) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const std::string files[] = {path, path + "-wal", path + "-shm", path + "-journal"};
    for (const std::string& f : files)
        if (pathExists(f) && denied(f, R_OK | W_OK))
            return f + " cannot be read and written by this user (" + std::strerror(errno) + ")";
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (denied(dir, W_OK | X_OK))
        return "the folder " + dir + " cannot be written by this user (" + std::strerror(errno) + ")";
    return {};
}

// Moves the store and its sidecar files to "<path>.broken-<n>" (n the first free number;
// the sidecars keep their suffix so the copy still opens with its log). Never deletes.
std::optional<std::string> moveAside(const std::string& path, std::string* error) {
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".broken-" + std::to_string(n);
        bool taken = pathExists(target);
        for (const char* s : kSidecars)
            taken = taken || pathExists(target + s);
        if (taken) continue;
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            *error = std::strerror(errno);
            return std::nullopt;
        }
        for (const char* s : kSidecars) {
            // A log left beside the new empty store would be replayed into it.
            if (pathExists(path + s) && std::rename((path + s).c_str(), (target + s).c_str()) != 0) {
                *error = std::string("could not move ") + s + ": " + std::strerror(errno);
                return std::nullopt;
            }
        }
        syncParentFolder(path);
        return target;
    }
    *error = "no free .broken-<n> name";
    return std::nullopt;
}

// Shortest decimal text that reads back as the same float, as a double: 0.3f dumps as 0.3.
double floatForJson(float f) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// A prepared statement, reset and unbound when the scope that ran it ends.
class Stmt {
  public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(s_); }
    bool prepare(sqlite3* db, const char* sql) {
        reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return s_; }
    void reset() {
        sqlite3_finalize(s_);
        s_ = nullptr;
    }

  private:
    sqlite3_stmt* s_ = nullptr;
};

struct Use {
    explicit Use(const Stmt& st) : s(st.get()) {}
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    void bindKey(const std::string& key) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    sqlite3_stmt* s;
};

enum class OpenStatus { Ok, Broken, Unavailable, Denied };

// A row's value, checked against its kind.
struct Value {
    Prefs::Kind kind = Prefs::Kind::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
};

std::optional<Value> readValue(sqlite3_stmt* s, int kindCol) {
    const int kind = sqlite3_column_int(s, kindCol);
    const int type = sqlite3_column_type(s, kindCol + 1);
    Value v;
    if (kind == 0 && type == SQLITE_INTEGER) {
        v.kind = Prefs::Kind::Int;
        v.i = sqlite3_column_int64(s, kindCol + 1);
    } else if (kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        v.kind = Prefs::Kind::Float;
        v.f = sqlite3_column_double(s, kindCol + 1);
    } else if (kind == 2 && type == SQLITE_TEXT) {
        v.kind = Prefs::Kind::String;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, kindCol + 1));
        v.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, kindCol + 1)));
    } else {
        return std::nullopt;
    }
    return v;
}

// Runs a statement that returns text rows; collects the first column of each.
int query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (rows) rows->push_back(t ? t : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file that exists but cannot be read as a store is broken; trouble creating a new one
// (no folder, no space) is not something moving a file aside would mend.
OpenStatus fail(sqlite3* db, int rc, bool existed, std::string* why, const char* step) {
    *why = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (!existed) return OpenStatus::Unavailable;
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
        return OpenStatus::Broken;
    // Busy or locked means another process has a live store: never move it aside.
    default:
        return OpenStatus::Unavailable;
    }
}

// The file passes SQLite's own check and holds our table and nothing else. *rc: the
// SQLite code of the step that failed, SQLITE_OK otherwise.
OpenStatus validate(sqlite3* db, bool existed, std::string* why, bool* hasTable, int* rc) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);
    std::vector<std::string> rows;
    if ((*rc = query(db, "PRAGMA quick_check", &rows)) != SQLITE_OK)
        return fail(db, *rc, existed, why, "check");
    if (rows.size() != 1 || rows[0] != "ok") {
        *why = "failed its check: " + (rows.empty() ? std::string("no answer") : rows[0]);
        return OpenStatus::Broken;
    }
    rows.clear();
    if ((*rc = query(db, "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master",
                     &rows)) != SQLITE_OK)
        return fail(db, *rc, existed, why, "schema");
    const std::string ours = std::string("table prefs: ") + kCreateTable;
    const std::string ourIndex = "index sqlite_autoindex_prefs_1: ";
    *hasTable = false;
    for (const std::string& r : rows) {
        if (r == ours) {
            *hasTable = true;
        } else if (r != ourIndex) {
            *why = "not a preferences store (has " + r.substr(0, r.find(':')) + ")";
            return OpenStatus::Broken;
        }
    }
    return OpenStatus::Ok;
}

} // namespace

struct Prefs::Impl {
    mutable std::mutex mutex;
    sqlite3* db = nullptr;
    bool memoryFallback = false;
    Stmt get, upsert, remove, removeAll, all;

    ~Impl() { close(); }

    void close() {
        for (Stmt* st : {&get, &upsert, &remove, &removeAll, &all})
            st->reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    OpenStatus openFile(const std::string& path, std::string* why) {
        const bool existed = pathExists(path);
        bool hasTable = false;
        if (existed) {
            // Checked first through a read-only connection: closing a read-write one would
            // checkpoint a crash's write-ahead log into a broken file and delete the log,
            // so the copy set aside would no longer be what was found.
            sqlite3* ro = nullptr;
            int rc = sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
            const OpenStatus st =
                rc == SQLITE_OK ? validate(ro, true, why, &hasTable, &rc) : fail(ro, rc, true, why, "open");
            sqlite3_close_v2(ro);
            // A log or journal that needs recovering cannot be read read-only; the
            // read-write connection below recovers it and checks again.
            if (st != OpenStatus::Ok && (rc & 0xFF) != SQLITE_READONLY) return st;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(db, rc, existed, why, "open");
        // The game is the store's only user: holding the lock for the whole run spares
        // the shared-memory index and its file locks on every call (reads get about four
        // times faster), and a second copy of the game finds the store busy instead of
        // writing into it behind the first one's back. Set before the first read, so the
        // log's index lives in our memory and no -shm file is used.
        if ((rc = query(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK)
            return fail(db, rc, existed, why, "locking mode");
        if (const OpenStatus st = validate(db, existed, why, &hasTable, &rc); st != OpenStatus::Ok) return st;

        std::vector<std::string> rows;
        if ((rc = query(db, "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK)
            return fail(db, rc, existed, why, "journal mode");
        if (rows.empty() || rows[0] != "wal") {
            // A file system without shared memory: a rollback journal with FULL sync is
            // just as durable, only slower.
            log::warn("prefs: {} cannot use a write-ahead log ({}); using a rollback journal", path,
                      rows.empty() ? "" : rows[0]);
            if ((rc = query(db, "PRAGMA journal_mode=DELETE", nullptr)) != SQLITE_OK)
                return fail(db, rc, existed, why, "journal mode");
        }
        if ((rc = query(db, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK)
            return fail(db, rc, existed, why, "synchronous");
        if (!hasTable && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(db, rc, existed, why, "create");
        if (!existed) syncParentFolder(path);
        return prepareAll(why) ? OpenStatus::Ok : OpenStatus::Unavailable;
    }

    bool readOnly() const { return db && sqlite3_db_readonly(db, "main") == 1; }

    bool openMemory() {
        return sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                   SQLITE_OK &&
               sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK && prepareAll(nullptr);
    }

    bool prepareAll(std::string* why) {
        const bool ok =
            get.prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1") &&
            upsert.prepare(db,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
            remove.prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
            removeAll.prepare(db, "DELETE FROM prefs") &&
            all.prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key");
        if (!ok && why) *why = std::string("prepare: ") + sqlite3_errmsg(db);
        return ok;
    }

    std::optional<Value> find(const std::string& key) {
        Use u(get);
        u.bindKey(key);
        const int rc = sqlite3_step(u.s);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            log::warn("prefs: reading '{}' failed: {}", key, sqlite3_errmsg(db));
            return std::nullopt;
        }
        auto v = readValue(u.s, 0);
        if (!v) log::warn("prefs: '{}' holds a value that does not match its kind; using the fallback", key);
        return v;
    }

    // Runs a bound write statement; the commit (and its fsync) happens inside step.
    // what names the change in the log line, key the key it is about (null: every key).
    bool write(Use& u, const char* what, const std::string* key) {
        const int rc = sqlite3_step(u.s);
        if (rc == SQLITE_DONE) return !memoryFallback;
        log::error("prefs: {} '{}' failed: {}; the previous value is kept", what, key ? *key : "every key",
                   sqlite3_errmsg(db));
        return false;
    }

    template <typename Bind> bool set(const std::string& key, Kind kind, const Bind& bindValue) {
        Use u(upsert);
        u.bindKey(key);
        sqlite3_bind_int(u.s, 2, static_cast<int>(kind));
        bindValue(u.s);
        return write(u, "writing", &key);
    }
};

Prefs::Prefs(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (path == ":memory:") {
        if (!impl_->openMemory()) log::error("prefs: cannot open an in-memory store");
        return;
    }
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        log::warn("prefs: the store {} is an empty file (0 bytes); starting with empty preferences", path);
    std::string why;
    OpenStatus status = impl_->openFile(path, &why);
    if (status != OpenStatus::Ok || impl_->readOnly()) {
        if (std::string denied = accessProblem(path); !denied.empty()) {
            status = OpenStatus::Denied;
            why = "permission denied: " + denied + "; the store is left as it is";
            accessDenied_ = why;
        }
    }
    if (status == OpenStatus::Broken) {
        impl_->close();
        std::string moveError;
        setAside_ = moveAside(path, &moveError);
        if (setAside_) {
            log::error("prefs: the store {} is unusable ({}); moved it aside to {} and starting with empty "
                       "preferences",
                       path, why, *setAside_);
            impl_->close();
            status = impl_->openFile(path, &why);
        } else {
            why += "; could not move it aside: " + moveError;
            status = OpenStatus::Unavailable;
        }
    }
    if (status != OpenStatus::Ok) {
        log::error(
            "prefs: cannot use the store {} ({}); preferences live in memory for this run and are not saved",
            path, why);
        impl_->close();
        impl_->openMemory();
        impl_->memoryFallback = true;
    }
}

Prefs::~Prefs() = default;

bool Prefs::persistent() const {
    return !impl_->memoryFallback;
}

int Prefs::getInt(const std::string& key, int fallback) const {
    std::lock_guard lock(impl_->mutex);
    const auto v = impl_->find(key);
    if (!v) return fallback;
    switch (v->kind) {
    case Kind::Int:
        return v->i >= INT32_MIN && v->i <= INT32_MAX ? static_cast<int>(v->i) : fallback;
    case Kind::Float:
        // Truncated toward zero, as a cast would; NaN and out-of-range fall back.
        return v->f > -2147483649.0 && v->f < 2147483648.0 ? static_cast<int>(v->f) : fallback;
    case Kind::String:
        return fallback;
    }
    return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(impl_->mutex);
    const auto v = impl_->find(key);
    if (!v || v->kind == Kind::String) return fallback;
    return v->kind == Kind::Int ? static_cast<float>(v->i) : static_cast<float>(v->f);
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(impl_->mutex);
    const auto v = impl_->find(key);
    return v && v->kind == Kind::String ? v->s : fallback;
}

bool Prefs::setInt(const std::string& key, int value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->set(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

bool Prefs::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite would store NaN as NULL; keep the old value instead.
        log::warn("prefs: refusing to store NaN under '{}'", key);
        return false;
    }
    std::lock_guard lock(impl_->mutex);
    return impl_->set(key, Kind::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool Prefs::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    return impl_->set(key, Kind::String, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

bool Prefs::hasKey(const std::string& key) const {
    return kindOf(key).has_value();
}

std::optional<Prefs::Kind> Prefs::kindOf(const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    const auto v = impl_->find(key);
    return v ? std::optional<Kind>(v->kind) : std::nullopt;
}

bool Prefs::deleteKey(const std::string& key) {
    std::lock_guard lock(impl_->mutex);
    Use u(impl_->remove);
    u.bindKey(key);
    return impl_->write(u, "deleting", &key);
}

bool Prefs::deleteAll() {
    std::lock_guard lock(impl_->mutex);
    Use u(impl_->removeAll);
    return impl_->write(u, "deleting", nullptr);
}

Json Prefs::dump() const {
    std::lock_guard lock(impl_->mutex);
    Json out = Json::object();
    Use u(impl_->all);
    int rc;
    while ((rc = sqlite3_step(u.s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(u.s, 0));
        const std::string key = validUtf8(std::string(k, static_cast<size_t>(sqlite3_column_bytes(u.s, 0))));
        const auto v = readValue(u.s, 1);
        if (!v) {
            log::warn("prefs: '{}' holds a value that does not match its kind; left out of the dump", key);
            continue;
        }
        switch (v->kind) {
        case Kind::Int:
            out[key] = v->i;
            break;
        case Kind::Float:
            out[key] = floatForJson(static_cast<float>(v->f));
            break;
        case Kind::String:
            out[key] = validUtf8(v->s);
            break;
        }
    }
    if (rc != SQLITE_DONE) log::warn("prefs: listing the store failed: {}", sqlite3_errmsg(impl_->db));
    return out;
}

} // namespace eng
