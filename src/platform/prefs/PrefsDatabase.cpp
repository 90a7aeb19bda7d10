#include "platform/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>

namespace br {
namespace {

constexpr int kSchemaVersion = 1;
// Another copy of the game holding the file gets this long before a Save reports it busy.
constexpr int kBusyTimeoutMs = 2000;

// WITHOUT ROWID because the key is the only way in; the value column has no declared type, so
// SQLite keeps each value in the storage class it was bound with and that class is its type.
constexpr const char* kCreateSchema =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Damage to the file itself. Every other failure (no permission, a full disk, a lock held by
// another process) says nothing about what is stored, so such a file is never moved aside.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Text(sqlite3_stmt* row, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(row, column))) : std::string();
}

PrefsValue ValueOf(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(row, column);
            if (number < INT_MIN || number > INT_MAX)
                return PrefsUnreadable{"an integer beyond the int range"};
            return int(number);
        }
        case SQLITE_FLOAT: {
            // Narrowing a finite double beyond the float range is undefined, not infinity.
            double number = sqlite3_column_double(row, column);
            if (std::isfinite(number) && std::abs(number) > FLT_MAX)
                return PrefsUnreadable{"a number beyond the float range"};
            return float(number);
        }
        case SQLITE_TEXT:
            return Text(row, column);
        case SQLITE_BLOB:
            return PrefsUnreadable{"a blob"};
        default:
            return PrefsUnreadable{"null"};
    }
}

}  // namespace

void PrefsDatabase::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void PrefsDatabase::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsDatabase::~PrefsDatabase() = default;

PrefsDatabase::Opening PrefsDatabase::Open(const std::filesystem::path& file,
                                           PrefsEntries& entries) {
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(file));
    std::optional<Problem> problem = db->Connect();
    if (!problem) problem = db->Load(entries);
    if (!problem) problem = db->PrepareForWrites();
    if (problem) return {nullptr, std::move(problem)};
    return {std::move(db), std::nullopt};
}

std::optional<PrefsDatabase::Problem> PrefsDatabase::Connect() {
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // a failed open still hands back a handle to close
    if (code != SQLITE_OK) return ProblemOf(code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return std::nullopt;
}

// Steps of reading: the schema version is the first read of the file, so a file of garbage
// fails there; a file that is ours gets a quick_check, because damage inside a page shows only
// when that page is read, and the game would rather lose its settings at start than mid-play.
std::optional<PrefsDatabase::Problem> PrefsDatabase::Load(PrefsEntries& entries) {
    long long version = 0, objects = 0;
    if (int code = QueryNumber("PRAGMA user_version", version)) return ProblemOf(code);
    if (int code = QueryNumber("SELECT count(*) FROM sqlite_master", objects))
        return ProblemOf(code);
    fresh_ = version == 0 && objects == 0;
    if (fresh_) return std::nullopt;
    if (version != kSchemaVersion)
        return Problem{Fault::kUnreadable, fmt::format("schema version {}, not this game's {}",
                                                       version, kSchemaVersion)};

    std::string check;
    if (int code = QueryText("PRAGMA quick_check(1)", check)) return ProblemOf(code);
    if (check != "ok") {
        // SQLite's report spans lines; the log gets one.
        std::replace(check.begin(), check.end(), '\n', ' ');
        return Problem{Fault::kUnreadable, "failed its integrity check: " + check};
    }

    Statement select;
    if (int code = Prepare("SELECT key, value FROM entries", select)) {
        Problem problem = ProblemOf(code);
        if ((code & 0xff) == SQLITE_ERROR) problem.fault = Fault::kUnreadable;  // no such table
        return problem;
    }
    PrefsEntries read;  // all or nothing: a read that fails halfway leaves `entries` alone
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW)
        read.insert_or_assign(Text(select.get(), 0), ValueOf(select.get(), 1));
    if (code != SQLITE_DONE) return ProblemOf(code);
    entries = std::move(read);
    return std::nullopt;
}

// Steps of getting ready to write: WAL and EXTRA (see the header), then an empty write
// transaction, which proves the directory takes the log and lock files before play starts
// rather than at the first Save. A fresh file gets its schema inside that transaction.
std::optional<PrefsDatabase::Problem> PrefsDatabase::PrepareForWrites() {
    if (sqlite3_db_readonly(db_.get(), "main") == 1)
        return Problem{Fault::kUnwritable, "the file is read-only"};
    int code = Exec("PRAGMA journal_mode = WAL");
    if (!code) code = Exec("PRAGMA synchronous = EXTRA");
    if (!code) code = Exec("BEGIN IMMEDIATE");
    if (!code && fresh_) code = Exec(kCreateSchema);
    if (!code && fresh_)
        code = Exec(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
    if (!code) code = Exec("COMMIT");
    if (code) return ProblemOf(code);

    // A table of that name without the key constraint fails the upsert's ON CONFLICT here.
    code = Prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        upsert_);
    if (!code) code = Prepare("DELETE FROM entries WHERE key = ?1", erase_);
    if (!code) code = Prepare("DELETE FROM entries", eraseAll_);
    if (!code) return std::nullopt;
    Problem problem = ProblemOf(code);
    if ((code & 0xff) == SQLITE_ERROR) problem.fault = Fault::kUnreadable;
    return problem;
}

Result<void> PrefsDatabase::Commit(bool deleteAllFirst, const PrefsChanges& changes) {
    int code = Exec("BEGIN IMMEDIATE");
    if (!code && deleteAllFirst) code = Run(eraseAll_.get());
    for (auto it = changes.begin(); !code && it != changes.end(); ++it)
        code = it->second ? Write(it->first, *it->second) : Erase(it->first);
    if (!code) code = Exec("COMMIT");
    if (!code) return Ok();

    Problem problem = ProblemOf(code);  // before the rollback replaces SQLite's message
    if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
    return Error{fmt::format("cannot save preferences to {}: {}", file_.string(), problem.reason)};
}

int PrefsDatabase::Write(const std::string& key, const PrefsValue& value) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int64(s, 2, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(s, 2, double(*real));
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(s, 2, text->data(), int(text->size()), SQLITE_STATIC);
    } else {
        BR_ASSERT(false, "an unreadable entry is never written back");
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return SQLITE_OK;
    }
    return Run(s);
}

int PrefsDatabase::Erase(const std::string& key) {
    sqlite3_bind_text(erase_.get(), 1, key.data(), int(key.size()), SQLITE_STATIC);
    return Run(erase_.get());
}

// Steps a statement that returns no rows and readies it for the next call. Returns 0 when
// done, else the SQLite code.
int PrefsDatabase::Run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int PrefsDatabase::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    statement.reset(raw);
    return code;
}

int PrefsDatabase::Exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

int PrefsDatabase::QueryNumber(const char* sql, long long& number) {
    Statement statement;
    if (int code = Prepare(sql, statement)) return code;
    int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_CORRUPT : code;
    number = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
}

int PrefsDatabase::QueryText(const char* sql, std::string& text) {
    Statement statement;
    if (int code = Prepare(sql, statement)) return code;
    int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_CORRUPT : code;
    text = Text(statement.get(), 0);
    return SQLITE_OK;
}

PrefsDatabase::Problem PrefsDatabase::ProblemOf(int code) const {
    Fault fault = IsDamage(code) ? Fault::kUnreadable : Fault::kUnwritable;
    std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    // "unable to open database file" alone does not tell a missing directory from a
    // forbidden one; the system's error does. Only for failures of the system: after any
    // other, errno may still hold an earlier, harmless miss.
    int primary = code & 0xff;
    int system = db_ ? sqlite3_system_errno(db_.get()) : 0;
    if (primary == SQLITE_CANTOPEN && system == ENOENT) system = WhyNotCreated(system);
    if (system != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
        reason += fmt::format(" ({})", std::strerror(system));
    return {fault, std::move(reason)};
}

// SQLite follows a failed read-write open with a read-only one, and for a file not made yet
// that second try leaves "no such file" behind whatever stopped the first. A directory that
// is there but takes no new files (no permission, a read-only file system) is the real cause.
int PrefsDatabase::WhyNotCreated(int reported) const {
    const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return reported;
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return reported;
}

Result<std::filesystem::path> PrefsDatabase::MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string stem = fmt::format("{}.broken-{:%Y%m%d-%H%M%S}", file.string(), now);
    fs::path aside = stem;
    for (int n = 2; fs::exists(aside); ++n)
        aside = fmt::format("{}-{}", stem, n);

    std::error_code error;
    fs::rename(file, aside, error);
    if (error)
        return Error{fmt::format("cannot move it to {}: {}", aside.string(), error.message())};
    // The log and the journal belong to the damaged file. Left beside a fresh file of the
    // same name, SQLite would replay them into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, error)) continue;
        fs::rename(companion, aside.string() + suffix, error);
        if (error) fs::remove(companion, error);
        if (error)
            return Error{
                fmt::format("cannot move {} aside: {}", companion.string(), error.message())};
    }
    return aside;
}

}  // namespace br
