#pragma once
// The SQLite file behind Prefs: one table of key and value, read whole when it opens and
// written by Commit, one transaction per Save. This class and its .cpp are the only code that
// sees SQLite; the file's own types say what each value is (INTEGER, REAL, TEXT).
//
// The file runs in WAL mode with synchronous=EXTRA. A commit appends to the log and fsyncs it
// once (the first commit into a new log fsyncs the directory too), so a Save that returned is
// on disk, and a process killed mid-commit leaves a log whose torn tail SQLite ignores. Where a
// file system refuses WAL, SQLite keeps its rollback journal, and EXTRA also fsyncs the
// directory when that journal is deleted, which is the commit point there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/PrefsValue.h"
#include "platform/util/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace br {

class PrefsDatabase final {
public:
    enum class Fault {
        kUnreadable,  // not a database, damaged, or not our schema: move it aside
        kUnwritable,  // a directory or file we may not write, a full disk, a lock held elsewhere
    };
    struct Problem {
        Fault fault;
        std::string reason;  // in SQLite's or the system's words, without the file's name
    };
    struct Opening {
        std::unique_ptr<PrefsDatabase> db;  // empty when there is a problem
        std::optional<Problem> problem;
    };

    // Opens `file`, creating it when missing, checks that it is a whole preferences database,
    // reads every entry into `entries` and proves the file can be written. A file that reads
    // whole but cannot be written (a read-only file, a lock held by another copy of the game)
    // leaves its entries read, with a kUnwritable problem. A read-only directory gives no
    // entries: SQLite cannot read a WAL file where it may not create the shared-memory file.
    static Opening Open(const std::filesystem::path& file, PrefsEntries& entries);
    // Renames `file` to `<file>.broken-<UTC time>` with its log and journal beside it, so a
    // fresh database opens in its place and nothing damaged is replayed into it. Returns the
    // new name.
    static Result<std::filesystem::path> MoveAside(const std::filesystem::path& file);

    ~PrefsDatabase();

    // Writes every change in one transaction: all of them reach the disk, or none do.
    Result<void> Commit(bool deleteAllFirst, const PrefsChanges& changes);

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    explicit PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<Problem> Connect();
    std::optional<Problem> Load(PrefsEntries& entries);
    std::optional<Problem> PrepareForWrites();

    int Prepare(const char* sql, Statement& statement);
    int Exec(const char* sql);
    int Run(sqlite3_stmt* statement);
    int Write(const std::string& key, const PrefsValue& value);
    int Erase(const std::string& key);
    int QueryNumber(const char* sql, long long& number);
    int QueryText(const char* sql, std::string& text);
    Problem ProblemOf(int code) const;
    int WhyNotCreated(int reported) const;

    std::filesystem::path file_;
    bool fresh_ = false;  // no schema yet: this open creates it
    std::unique_ptr<sqlite3, Close> db_;
    Statement upsert_, erase_, eraseAll_;  // declared after db_, so finalized before it closes
};

}  // namespace br
