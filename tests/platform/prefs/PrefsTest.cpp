/*
 * Checks a key-value store whose values are set and read through static calls, held in memory and
 * written to a SQLite file by Save. Constructing a Prefs opens the store that the static calls
 * then work on, so tests close one at the end of a scope and open another on the same directory to
 * see what reached the disk. The fixture supplies a fresh temporary directory and collects log
 * lines, which lets the tests check both what was reported and how often.
 */
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <variant>

#include "platform/util/Log.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// A value of one of the three types; Set and Get pick the Prefs calls by what it holds.
using Stored = std::variant<int, float, std::string>;

void Set(std::string_view key, const Stored& value) {
    if (const int* number = std::get_if<int>(&value))
        Prefs::SetInt(key, *number);
    else if (const float* real = std::get_if<float>(&value))
        Prefs::SetFloat(key, *real);
    else
        Prefs::SetString(key, std::get<std::string>(value));
}

// Reads `key` as the type `fallback` holds, with `fallback` as the call's default.
Stored Get(std::string_view key, const Stored& fallback) {
    if (const int* number = std::get_if<int>(&fallback)) return Prefs::GetInt(key, *number);
    if (const float* real = std::get_if<float>(&fallback)) return Prefs::GetFloat(key, *real);
    return Prefs::GetString(key, std::get<std::string>(fallback));
}

// Stream buffer iterators take the bytes as they are, with no skipping of white space. A file that
// cannot be opened reads as an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for both input and output keeps the existing content, where output alone would truncate
// it; only the bytes from `offset` on are replaced. The file has to exist already.
void Overwrite(const fs::path& file, size_t offset, std::string_view bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(offset));
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs `body` in a child process and kills it with SIGKILL as soon as body returns: no
// destructor runs and the database is never closed, as when a phone's system ends the game.
void RunThenKill(const std::function<void()>& body) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        body();
        // SIGKILL cannot be caught, so the child never goes on into the rest of the test as a
        // second copy of the runner.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left by _exit(1) after a failed Save was not signalled, so it fails here; on
    // Linux the status printed would be 256, the exit code shifted up by 8 bits.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped before the kill, status " << status;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "blob-prefs-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so `pattern` must be writable and
        // is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The listener holds `this`, so TearDown has to remove it before the fixture is gone. Each
        // line is copied, as a string_view does not own its text.
        listener_ = Log::AddListener([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        fs::remove_all(dir_);
    }

    fs::path file() const { return dir_ / "prefs.db"; }

    fs::path dir_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

TEST_F(PrefsTest, EntriesOfEveryTypeSurviveCloseAndReopen) {
    // Values are compared exactly after the round trip. 1e-38f is below the smallest normal float,
    // so it would fail if tiny values were rounded to 0.
    const std::pair<std::string, Stored> entries[] = {
        {"coins", 1250},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"volume", 0.35f},
        {"tiny", 1e-38f},
        {"tilt", -2.5f},
        {"name", std::string("Blob")},
        {"motto", std::string()},
        {"greeting", std::string("ブロブ ✓ \"quoted\"")},
        {"'; DROP TABLE entries; --", std::string("a key is data, never SQL")},
        {"", std::string("the empty key")},
    };
    {
        Prefs prefs(dir_);
        for (const auto& [key, value] : entries)
            Set(key, value);
        ASSERT_TRUE(Prefs::Save().ok());
    }
    Prefs prefs(dir_);
    for (const auto& [key, value] : entries) {
        // Get is passed the expected value as its default, so a missing key would seem to match;
        // HasKey rules that out. A value stored under the wrong type would also give the default,
        // but it would be logged, which the check after the loop catches.
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
        EXPECT_EQ(Get(key, value), value) << key;
    }
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(PrefsTest, AKeyNeverWrittenReadsAsTheDefaultOfEachCall) {
    Prefs prefs(dir_);
    EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
    // A second call with another default must return its own, so the first default was not stored;
    // HasKey below confirms that reading creates no entry.
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_EQ(Prefs::GetInt("coins"), 0);
    EXPECT_EQ(Prefs::GetFloat("volume", 0.8f), 0.8f);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.0f);
    EXPECT_EQ(Prefs::GetString("name", "Player"), "Player");
    EXPECT_EQ(Prefs::GetString("name"), "");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefsTest, AKeyReadAsAnotherTypeGivesTheDefaultOnceLoggedAndKeepsItsValue) {
    struct Case {
        const char* key;
        Stored stored, fallback;
        const char* line;
    };
    const Case cases[] = {
        {"int as float", 3, 0.5f, "holds an int, read as a float"},
        {"int as string", 3, std::string("x"), "holds an int, read as a string"},
        {"float as int", 1.5f, 9, "holds a float, read as an int"},
        {"float as string", 1.5f, std::string("x"), "holds a float, read as a string"},
        {"string as int", std::string("12"), 9, "holds a string, read as an int"},
        {"string as float", std::string("1.5"), 0.5f, "holds a string, read as a float"},
    };
    {
        Prefs prefs(dir_);
        for (const auto& c : cases)
            Set(c.key, c.stored);
        ASSERT_TRUE(Prefs::Save().ok());
    }
    Prefs prefs(dir_);
    for (const auto& c : cases) {
        // The log is cleared for each key because the limit of one line is per key: two wrong
        // reads of the same key give a single line.
        lines_.clear();
        // Nothing is converted: the int 3 read as a float gives 0.5, not 3.0, and the string "12"
        // read as an int gives 9, not 12.
        EXPECT_EQ(Get(c.key, c.fallback), c.fallback) << c.key;
        EXPECT_EQ(Get(c.key, c.fallback), c.fallback) << c.key;
        ASSERT_EQ(lines_.size(), 1u) << c.key;
        EXPECT_NE(lines_[0].find(std::string("\"") + c.key + "\""), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(c.line), std::string::npos) << lines_[0];
        EXPECT_EQ(Get(c.key, c.stored), c.stored) << c.key;
    }
}

TEST_F(PrefsTest, DeletedKeysAreGoneFromMemoryAndFromTheDisk) {
    {
        Prefs prefs(dir_);
        Prefs::SetInt("coins", 40);
        Prefs::SetString("name", "Blob");
        Prefs::SetFloat("volume", 0.5f);
        // This key is deleted before it was ever saved; `name` in the next scope is deleted after
        // it reached the disk, which takes a removal from the file.
        Prefs::DeleteKey("coins");
        Prefs::DeleteKey("never written");
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetInt("coins", 3), 3);
        EXPECT_TRUE(Prefs::HasKey("name"));
        ASSERT_TRUE(Prefs::Save().ok());
    }
    {
        Prefs prefs(dir_);
        EXPECT_FALSE(Prefs::HasKey("coins"));
        EXPECT_EQ(Prefs::GetString("name"), "Blob");
        Prefs::DeleteKey("name");
        ASSERT_TRUE(Prefs::Save().ok());
    }
    {
        Prefs prefs(dir_);
        EXPECT_FALSE(Prefs::HasKey("name"));
        EXPECT_TRUE(Prefs::HasKey("volume"));
        // This must hide the saved `volume` at once and remove it at the next Save, without taking
        // along the `level` set after it.
        Prefs::DeleteAll();
        EXPECT_FALSE(Prefs::HasKey("volume"));
        Prefs::SetInt("level", 2);  // written after DeleteAll, so it stays
        ASSERT_TRUE(Prefs::Save().ok());
    }
    Prefs prefs(dir_);
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

TEST_F(PrefsTest, AProcessKilledAfterSaveLeavesWhatItSavedAndNothingAfter) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> child;
    };
    auto saveA = [](const fs::path& dir) {
        Prefs prefs(dir);
        Prefs::SetInt("coins", 120);
        Prefs::SetFloat("volume", 0.25f);
        Prefs::SetString("name", "A");
        // The child cannot report through the test framework, so a failed Save becomes an early
        // exit that RunThenKill notices.
        if (!Prefs::Save()) _exit(1);
    };
    const Case cases[] = {
        {"killed right after Save", [&](const fs::path& dir) { saveA(dir); }},
        {"killed with changes not saved",
         [&](const fs::path& dir) {
             // saveA's own store is closed when it returns, so a second one is opened on the saved
             // file. Its edits are never saved and must leave no trace on the disk.
             saveA(dir);
             Prefs prefs(dir);
             Prefs::SetInt("coins", 999);
             Prefs::SetString("name", "B");
             Prefs::DeleteKey("volume");
             Prefs::SetInt("level", 9);
         }},
        {"killed after DeleteAll not saved",
         [&](const fs::path& dir) {
             saveA(dir);
             Prefs prefs(dir);
             Prefs::DeleteAll();
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_ / c.name);
        // The parent has no store open when it forks, so no SQLite connection is shared with the
        // child. Lines logged in the child go to its own copy of lines_, so the final check covers
        // only the parent's reopening.
        RunThenKill([&] { c.child(dir_ / c.name); });
        Prefs prefs(dir_ / c.name);
        // None of the saved values equals the default of its call, so a lost save would show as 0
        // or an empty name.
        EXPECT_EQ(Prefs::GetInt("coins"), 120) << c.name;
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f) << c.name;
        EXPECT_EQ(Prefs::GetString("name"), "A") << c.name;
        EXPECT_FALSE(Prefs::HasKey("level")) << c.name;
    }
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // A part of the log line that must name the cause, so each kind of damage has to be told
        // apart and not merely noticed.
        const char* reason;
    };
    // The offsets follow the SQLite file format with 4096-byte pages. Bytes 16 and 17 hold the
    // page size, and 0x0102 = 258 is not a power of two, so the header is refused. Offset 4096 is
    // the start of the second page, and cutting the file there leaves only the first. Bytes 60 to
    // 63 hold the user version, big-endian, so 0, 0, 0, 7 reads as 7; the explicit length 4 keeps
    // the leading zero bytes, which would otherwise end the string.
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '\xa5'); },
         "file is not a database"},
        {"a SQLite header over garbage",
         [](const fs::path& f) { Overwrite(f, 16, "\x01\x02\x03"); }, "file is not a database"},
        {"a damaged table page",
         [](const fs::path& f) { Overwrite(f, 4096, std::string(200, '\x5a')); },
         "integrity check"},
        {"a file cut short", [](const fs::path& f) { fs::resize_file(f, 4096); }, "malformed"},
        {"another version's schema",
         [](const fs::path& f) { Overwrite(f, 60, std::string("\0\0\0\x07", 4)); },
         "schema version 7"},
    };
    for (const auto& c : cases) {
        const fs::path dir = dir_ / c.name;
        {
            Prefs prefs(dir);
            Prefs::SetInt("coins", 5);
            ASSERT_TRUE(Prefs::Save().ok());
        }
        c.damage(dir / "prefs.db");
        // Read before the store is opened again, since opening moves the file away; the copy set
        // aside must match it byte for byte.
        const std::string damaged = Bytes(dir / "prefs.db");
        lines_.clear();
        {
            Prefs prefs(dir);
            ASSERT_EQ(lines_.size(), 1u) << c.name;
            fs::path aside;
            // Only the start of the new name is fixed here, so the directory is searched and the
            // full path is then looked for in the log line.
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string().starts_with("prefs.db.broken-"))
                    aside = entry.path();
            ASSERT_FALSE(aside.empty()) << c.name;
            EXPECT_NE(lines_[0].find((dir / "prefs.db").string()), std::string::npos) << lines_[0];
            EXPECT_NE(lines_[0].find(aside.string()), std::string::npos) << lines_[0];
            EXPECT_NE(lines_[0].find(c.reason), std::string::npos) << lines_[0];
            EXPECT_EQ(Bytes(aside), damaged) << c.name;
            EXPECT_FALSE(Prefs::HasKey("coins")) << c.name;
            Prefs::SetInt("coins", 9);
            ASSERT_TRUE(Prefs::Save().ok()) << c.name;
        }
        // Opening once more shows that the replacement file is sound: it gives back 9 and adds no
        // second line to the log.
        Prefs prefs(dir);
        EXPECT_EQ(Prefs::GetInt("coins"), 9) << c.name;
        EXPECT_EQ(lines_.size(), 1u) << c.name;
    }
}

TEST_F(PrefsTest, AnUnwritableDataDirectoryIsReportedOnceAndPlayGoesOnInMemory) {
    std::ofstream(dir_ / "file") << "a regular file";
    fs::create_directories(dir_ / "taken" / "prefs.db");
    // Tests run as root, where permissions stop nothing; these paths stop root too.
    const fs::path cases[] = {
        dir_ / "file" / "data",  // under a regular file
        dir_ / "file",           // a regular file itself
        dir_ / "taken",          // its prefs.db is a directory
    };
    for (const auto& dir : cases) {
        lines_.clear();
        Prefs prefs(dir);
        ASSERT_EQ(lines_.size(), 1u) << dir;
        EXPECT_NE(lines_[0].find((dir / "prefs.db").string()), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find("in memory"), std::string::npos) << lines_[0];

        Prefs::SetInt("coins", 30);
        Prefs::SetString("name", "Blob");
        EXPECT_EQ(Prefs::GetInt("coins"), 30) << dir;
        EXPECT_EQ(Prefs::GetString("name"), "Blob") << dir;
        // Every Save must fail and name the path, so a caller can tell that nothing is kept, yet
        // the log stays at the one line written on opening.
        for (int save = 0; save < 3; ++save) {
            Result<void> saved = Prefs::Save();
            ASSERT_FALSE(saved.ok()) << dir;
            EXPECT_NE(saved.error().find((dir / "prefs.db").string()), std::string::npos)
                << saved.error();
        }
        EXPECT_EQ(lines_.size(), 1u) << dir;
    }
}

TEST_F(PrefsTest, AStoreInMemoryTouchesNoDisk) {
    {
        Prefs prefs;
        Prefs::SetInt("coins", 3);
        EXPECT_EQ(Prefs::GetInt("coins"), 3);
        // With no directory given, Save succeeds although the values end with the store; a store
        // that fell back to memory after a failed opening returns an error instead.
        EXPECT_TRUE(Prefs::Save().ok());
    }
    Prefs prefs;
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(lines_.empty());
}

#ifndef BR_ASSERTS_LOG_ONLY
TEST(PrefsDeathTest, TheStaticCallsNeedAnOpenStore) {
    // The deaths below prove something only if no store is open, so one left over from another
    // test must stop this one first. EXPECT_DEATH runs its statement in a child process, so the
    // runner itself survives.
    ASSERT_EQ(Prefs::instance(), nullptr);
    EXPECT_DEATH(Prefs::GetInt("coins"), "");
    EXPECT_DEATH(Prefs::SetInt("coins", 1), "");
}
#endif

}  // namespace
}  // namespace br
