/*
 * Tests a store of typed key-value settings that lives in memory and is saved to an SQLite file.
 * The first group works without a file and covers defaults, types and the dirty state. The file
 * tests mostly write through one store, flush, close or destroy it, then open a second store on
 * the same path and compare. Helpers reach the file around the store, as SQL on a separate
 * connection or as raw bytes, to inspect it or damage it. CapturedLog replaces the current logger
 * while it lives, so the tests can also count the error lines.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    // mkdtemp writes the final name over the X characters in place, which is why it gets the
    // string's own buffer. On failure path_ stays empty and Ok() returns false.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "propwash-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. Tests
    // declare the TempDir before their stores, so it is destroyed after them and the folder goes
    // once the files are closed.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    bool Ok() const { return !path_.empty(); }
    // Check Ok() first: with an empty path_ this gives a bare relative name, which would land in
    // the working directory.
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// Catches the log lines written while it lives.
class CapturedLog {
public:
    // The previous logger is remembered and put back by the destructor, so overlapping captures
    // must end in the reverse order of their start. A capture declared before a store also
    // receives what that store logs while being destroyed.
    CapturedLog() : previous_(Logger::Current()) {
        log_.SetMemory(true);
        log_.SetStderr(false);
        Logger::SetCurrent(&log_);
    }
    ~CapturedLog() { Logger::SetCurrent(previous_); }
    int Errors() const { return Count(LogLevel::Error); }
    int Warnings() const { return Count(LogLevel::Warning); }
    int Errors(std::string_view needle) const { return log_.Count(needle, LogLevel::Error); }
    const Logger& Log() const { return log_; }

private:
    int Count(LogLevel level) const {
        int n = 0;
        for (const LogLine& line : log_.Lines()) n += line.level == level;
        return n;
    }
    Logger log_;
    Logger* previous_;
};

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// bytes also proves that the file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Truncation makes `bytes` the whole new content, with nothing left over from a longer old
    // file. The stream closes on return, so the bytes are written out before the caller goes on.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string RandomBytes(size_t n, uint32_t seed) {
    // The fixed seed gives the same bytes on every run, so a failure on damaged data can be
    // repeated.
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(gen() & 0xff);
    return s;
}

// Runs SQL on the file through a connection of its own; returns SQLite's error text or "".
std::string RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
        sqlite3_close(db);
        return "cannot open";
    }
    char* error = nullptr;
    std::string result;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before sqlite3_free releases it. Freeing
        // a null pointer does nothing, which covers the success case.
        result = error ? error : "error";
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return result;
}

// The first column of the first row of a query on the file, as text ("" when none).
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int columns, char** values, char**) {
                // A NULL column arrives as a null pointer and is skipped, so a NULL value and a
                // missing row both give "".
                if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
                // A non-zero return makes sqlite3_exec stop and report an abort; that result is
                // ignored on purpose here, as the value has been stored by then.
                return 1;  // the first row is enough
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// ---- values in memory ------------------------------------------------------------------------

TEST(PreferenceStore, AbsentKeysReadTheDefaults) {
    // No Open is called, so this also shows that a store works purely in memory.
    PreferenceStore store;
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

// Values are not converted between types: the string "12" read as an int gives the default -1, and
// the int 12 read as a float gives -1.0f. Setting a key again replaces its type along with its
// value, so the old type no longer reads.
TEST(PreferenceStore, AValueOfAnotherTypeReadsTheDefault) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> set;
        int expectInt;
        float expectFloat;
        std::string expectString;
    } cases[] = {
        {"int", [](PreferenceStore& s) { s.SetInt("k", 12); }, 12, -1.0f, "def"},
        {"float", [](PreferenceStore& s) { s.SetFloat("k", 3.5f); }, -1, 3.5f, "def"},
        {"string", [](PreferenceStore& s) { s.SetString("k", "12"); }, -1, -1.0f, "12"},
        {"int then string", [](PreferenceStore& s) { s.SetInt("k", 4); s.SetString("k", "x"); }, -1,
         -1.0f, "x"},
        {"string then float", [](PreferenceStore& s) { s.SetString("k", "x"); s.SetFloat("k", 1.0f); },
         -1, 1.0f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store;
        c.set(store);
        EXPECT_TRUE(store.HasKey("k"));
        EXPECT_EQ(store.GetInt("k", -1), c.expectInt);
        EXPECT_EQ(store.GetFloat("k", -1.0f), c.expectFloat);
        EXPECT_EQ(store.GetString("k", "def"), c.expectString);
    }
}

TEST(PreferenceStore, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "three");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));

    store.DeleteKey("b");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", 9.0f), 9.0f);
    EXPECT_TRUE(store.HasKey("a"));
    store.DeleteKey("never-set");  // harmless

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.Count(), 0u);
    // Deleting everything must leave the store usable, with a new value taking the place of the
    // deleted one.
    store.SetInt("a", 5);
    EXPECT_EQ(store.GetInt("a"), 5);
}

TEST(PreferenceStore, DirtyTracksChangesAndFlushClearsIt) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> change;
        // What Dirty() must say after `change` ran on a store that had just been flushed. Writing
        // the value already held must not count as a change. Minus zero must, although 0.0f ==
        // -0.0f, so a plain float comparison is not enough; neither is comparing text, since int 1
        // and string "1" differ.
        bool dirty;
    } cases[] = {
        {"nothing", [](PreferenceStore&) {}, false},
        {"new int", [](PreferenceStore& s) { s.SetInt("n", 2); }, true},
        {"same int", [](PreferenceStore& s) { s.SetInt("i", 1); }, false},
        {"changed int", [](PreferenceStore& s) { s.SetInt("i", 2); }, true},
        {"same float", [](PreferenceStore& s) { s.SetFloat("f", 0.5f); }, false},
        {"minus zero", [](PreferenceStore& s) { s.SetFloat("z", -0.0f); }, true},
        {"same string", [](PreferenceStore& s) { s.SetString("s", "x"); }, false},
        {"type change", [](PreferenceStore& s) { s.SetString("i", "1"); }, true},
        {"delete", [](PreferenceStore& s) { s.DeleteKey("i"); }, true},
        {"delete absent", [](PreferenceStore& s) { s.DeleteKey("absent"); }, false},
        {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store;
        EXPECT_FALSE(store.Dirty());
        store.SetInt("i", 1);
        store.SetFloat("f", 0.5f);
        store.SetFloat("z", 0.0f);
        store.SetString("s", "x");
        EXPECT_TRUE(store.Dirty());
        // There is no file behind this store, yet Flush still clears the dirty state. Save must do
        // the same at the end of the case.
        store.Flush();
        EXPECT_FALSE(store.Dirty());
        c.change(store);
        EXPECT_EQ(store.Dirty(), c.dirty);
        store.Save();
        EXPECT_FALSE(store.Dirty());
    }
}

TEST(PreferenceStore, NotANumberReadsTheDefaultWithOneWarning) {
    CapturedLog log;
    PreferenceStore store;
    // The value is stored, so HasKey is true, but reads give the caller's default. Two reads with
    // different defaults produce one warning between them.
    store.SetFloat("bad", NaN);
    EXPECT_TRUE(store.HasKey("bad"));
    EXPECT_EQ(store.GetFloat("bad", 4.0f), 4.0f);
    EXPECT_EQ(store.GetFloat("bad", 5.0f), 5.0f);
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.Log().Count("bad", LogLevel::Warning), 1);

    // A good value in between ends the first NaN's episode, so the next NaN earns its own warning
    // and the total becomes 2.
    store.SetFloat("bad", 1.5f);
    EXPECT_EQ(store.GetFloat("bad", 4.0f), 1.5f);
    store.SetFloat("bad", NaN);
    EXPECT_EQ(store.GetFloat("bad", 4.0f), 4.0f);
    EXPECT_EQ(log.Warnings(), 2);  // a new NaN warns again
}

// ---- the file --------------------------------------------------------------------------------

TEST(PreferenceStoreFile, ValuesRoundTripInMemoryAndThroughTheFile) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    const int ints[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
    // Covers both signs of zero, the smallest denormal and the infinities, where going through
    // text or a narrower format would lose something.
    const float floats[] = {0.0f, -0.0f, 0.1f, -3.25f, 1e30f, -1e-30f,
                            std::numeric_limits<float>::denorm_min(), Inf, -Inf};
    // The string with a zero byte is built with an explicit length; from a plain literal it would
    // end at "nul" and test nothing.
    const std::string strings[] = {"",          "hello",     "two\nlines",
                                   "tab\there", "ünïcødé ✈", std::string("nul\0in", 6),
                                   std::string(5000, 'x')};

    auto check = [&](const PreferenceStore& store) {
        for (size_t i = 0; i < std::size(ints); ++i) {
            SCOPED_TRACE("int " + std::to_string(ints[i]));
            // The default 99 is not among the test values, nor is "?" among the strings, so a lost
            // key fails even where the expected value is 0 or empty.
            EXPECT_EQ(store.GetInt("i" + std::to_string(i), 99), ints[i]);
        }
        for (size_t i = 0; i < std::size(floats); ++i) {
            SCOPED_TRACE("float " + std::to_string(floats[i]));
            float got = store.GetFloat("f" + std::to_string(i), 99.0f);
            EXPECT_EQ(got, floats[i]);
            // 0.0f and -0.0f compare equal, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(got), std::signbit(floats[i]));
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            SCOPED_TRACE("string " + std::to_string(i));
            EXPECT_EQ(store.GetString("s" + std::to_string(i), "?"), strings[i]);
        }
    };

    PreferenceStore writer;
    ASSERT_TRUE(writer.Open(file));
    EXPECT_TRUE(writer.IsOpen());
    for (size_t i = 0; i < std::size(ints); ++i) writer.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) writer.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) writer.SetString("s" + std::to_string(i), strings[i]);
    {
        SCOPED_TRACE("in memory");
        check(writer);
    }
    writer.Flush();
    // The writer is closed before the reader opens, so the second check sees what the file holds
    // and not the writer's memory.
    writer.Close();

    CapturedLog log;
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(file));
    SCOPED_TRACE("read back");
    check(reader);
    // 6 ints, 9 floats and 7 strings make 22 keys; a larger count would mean stray rows, a smaller
    // one lost or merged keys.
    EXPECT_EQ(reader.Count(), std::size(ints) + std::size(floats) + std::size(strings));
    EXPECT_EQ(log.Errors(), 0);
}

TEST(PreferenceStoreFile, AwkwardKeysRoundTrip) {
    // The quotes and SQL fragments would break statements built by joining text, and "?1", ":key"
    // and "$key" look like SQL parameters. Some pairs differ in one respect only: "Höhe" and
    // "höhe" by case, "a\0b" and "a" by what follows the zero byte, so folding case or cutting at
    // the zero would merge them.
    const std::string keys[] = {
        "",
        " ",
        "'",
        "\"",
        "''",
        "a;b",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "?1",
        ":key",
        "$key",
        "%_*",
        "two\nlines",
        "Höhe",
        "höhe",
        "飛行機",
        "✈️🛩",
        std::string("a\0b", 3),
        "a",
        std::string(2000, 'k'),
    };
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        for (size_t i = 0; i < std::size(keys); ++i) {
            // Numbering starts at 1 because GetInt gives 0 for a missing key.
            store.SetInt(keys[i], int(i) + 1);
            store.SetString("value " + std::to_string(i), keys[i]);  // awkward values too
        }
        // Each round adds the key itself and a "value N" key, so 20 keys give 40 entries; fewer
        // would mean that two keys had been merged.
        EXPECT_EQ(store.Count(), 2 * std::size(keys));
        store.Flush();
    }
    CapturedLog log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Count(), 2 * std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_TRUE(store.HasKey(keys[i]));
        EXPECT_EQ(store.GetInt(keys[i]), int(i) + 1);
        EXPECT_EQ(store.GetString("value " + std::to_string(i)), keys[i]);
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST(PreferenceStoreFile, WritesReachTheFileOnlyWhenFlushed) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    PreferenceStore game;
    ASSERT_TRUE(game.Open(file));
    game.SetInt("a", 1);
    game.Flush();
    // These two changes stay pending in `game`. The store opened next on the same file must see
    // the last flushed state, a = 1 and no b.
    game.SetInt("a", 2);
    game.SetString("b", "new");

    {
        PreferenceStore other;
        ASSERT_TRUE(other.Open(file));
        EXPECT_EQ(other.GetInt("a"), 1);
        EXPECT_FALSE(other.HasKey("b"));
    }
    game.Flush();
    {
        PreferenceStore other;
        // A new store is opened after the second flush, since `Open` is what loads the file's
        // contents.
        ASSERT_TRUE(other.Open(file));
        EXPECT_EQ(other.GetInt("a"), 2);
        EXPECT_EQ(other.GetString("b"), "new");
    }
}

TEST(PreferenceStoreFile, DeletesReachTheFileInOrder) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> frame;  // after "x" and "y" were flushed
        // The count check and the HasKey loop together require exactly this set of keys. That
        // catches a deleted key that comes back, and also a key set again after its delete that
        // gets lost.
        Keys expected;
    } cases[] = {
        {"delete one", [](PreferenceStore& s) { s.DeleteKey("x"); }, {"y"}},
        {"set then delete", [](PreferenceStore& s) { s.SetInt("z", 1); s.DeleteKey("z"); }, {"x", "y"}},
        {"delete then set", [](PreferenceStore& s) { s.DeleteKey("x"); s.SetInt("x", 7); }, {"x", "y"}},
        {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, {}},
        {"delete all then set", [](PreferenceStore& s) { s.DeleteAll(); s.SetInt("z", 1); }, {"z"}},
        {"set then delete all", [](PreferenceStore& s) { s.SetInt("z", 1); s.DeleteAll(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string file = dir.File("prefs.db");
        {
            PreferenceStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetInt("x", 1);
            store.SetInt("y", 2);
            store.Flush();
            // Runs between two flushes, so its sets and deletes go to the file as one batch and
            // only their final effect may remain. For example, deleting x and then setting it must
            // leave x present, and setting z before DeleteAll must leave no z.
            c.frame(store);
            store.Flush();
        }
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.Count(), c.expected.size());
        for (const std::string& key : c.expected) EXPECT_TRUE(reader.HasKey(key)) << key;
    }
}

TEST(PreferenceStoreFile, CloseAndTheDestructorSaveWhatIsPending) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("closed", 1);
        // Nothing was flushed by hand, so the value reaches the file through Close alone.
        store.Close();
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.GetInt("closed"), 1);  // still readable after Close
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        // Here the destructor has to do the saving. The reader below also looks for "closed", so
        // this second session must not have wiped the first one's data.
        store.SetInt("destroyed", 2);
    }
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetInt("closed"), 1);
    EXPECT_EQ(reader.GetInt("destroyed"), 2);
}

TEST(PreferenceStoreFile, OpenReplacesWhatTheStoreHeld) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    PreferenceStore store;
    store.SetInt("memory only", 1);
    ASSERT_TRUE(store.Open(dir.File("one.db")));
    // Open loads the file's contents in place of what was in memory; the two are not merged.
    EXPECT_FALSE(store.HasKey("memory only"));
    store.SetInt("one", 1);
    ASSERT_TRUE(store.Open(dir.File("two.db")));  // closes (and saves) one.db first
    EXPECT_FALSE(store.HasKey("one"));
    // Coming back to the first file shows that "one" was written when the store switched away,
    // although Flush was never called.
    ASSERT_TRUE(store.Open(dir.File("one.db")));
    EXPECT_EQ(store.GetInt("one"), 1);
}

TEST(PreferenceStoreFile, MemoryPathsTouchNoFile) {
    for (const std::string path : {"", ":memory:"}) {
        SCOPED_TRACE("'" + path + "'");
        CapturedLog log;
        PreferenceStore store;
        // Open reports success for these paths, while IsOpen stays false because no file is behind
        // the store.
        EXPECT_TRUE(store.Open(path));
        EXPECT_FALSE(store.IsOpen());
        store.SetInt("a", 3);
        store.Flush();
        EXPECT_FALSE(store.Dirty());
        EXPECT_EQ(store.GetInt("a"), 3);
        EXPECT_EQ(log.Errors(), 0);
        // Guards against the special name being used as an ordinary file name in the working
        // directory.
        EXPECT_FALSE(fs::exists(":memory:"));
    }
}

TEST(PreferenceStoreFile, CreatesMissingParentFolders) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("data/propwash/prefs.db");
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("a", 1);
    store.Close();
    EXPECT_TRUE(fs::is_regular_file(file));
    // WAL mode is recorded in the database file itself, so a separate connection can see it.
    EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");
    // The row is read as type and value joined by a colon: type 1 marks an int, and the value is
    // 1.
    EXPECT_EQ(RawQuery(file, "SELECT type || ':' || value FROM prefs WHERE key = 'a'"), "1:1");
}

TEST(PreferenceStoreFile, AnUnusablePlaceWorksInMemoryWithAnError) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // A regular file stands where a folder would be needed, so the parent folders cannot be
    // created, whatever the user's permissions.
    WriteBytes(dir.File("plain"), "a file, not a folder");
    const std::string file = dir.File("plain/sub/prefs.db");
    CapturedLog log;
    PreferenceStore store;
    // A false return does not make the store unusable: it goes on in memory, and its flushes still
    // clear the dirty state.
    EXPECT_FALSE(store.Open(file));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(log.Errors(file), 1);
    store.SetString("still", "works");
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.GetString("still"), "works");
}

TEST(PreferenceStoreFile, AFailedFlushKeepsTheChangesAndRetries) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    CapturedLog log;
    PreferenceStore store;
    // The store opens before the lock is taken, so that only the flush, and not the opening, runs
    // into it.
    ASSERT_TRUE(store.Open(file));

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the store's
    // flush is sure to find it held.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("a", 1);
    store.Flush();  // the write lock is held elsewhere
    // A failed flush must keep the changes pending; clearing the dirty state here would leave the
    // next Flush with nothing to write.
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(log.Errors(file), 1);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    store.Flush();
    EXPECT_FALSE(store.Dirty());
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetInt("a"), 1);
}

// A trigger in the file refuses one key; the whole frame's changes must then stay out of the file.
TEST(PreferenceStoreFile, AFlushIsOneTransaction) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    CapturedLog log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("old", 1);
    store.Flush();
    // The trigger rejects one insert from inside SQLite, which makes a flush fail part of the way
    // through its batch.
    ASSERT_EQ(RawExec(file,
                      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              "");

    constexpr int Keys = 20;
    for (int i = 0; i < Keys; ++i) store.SetInt("k" + std::to_string(i), i);
    // The batch holds 20 ordinary sets, the refused key and a delete, so a flush without a
    // transaction could leave some of them behind.
    store.SetInt("poison", 0);
    store.DeleteKey("old");
    store.Flush();
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(log.Errors(file), 1);
    // The file still holds the single old row: none of the new keys went in, and the delete was
    // undone as well.
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(key) FROM prefs"), "old");

    ASSERT_EQ(RawExec(file, "DROP TRIGGER refuse"), "");
    store.Flush();
    EXPECT_FALSE(store.Dirty());
    // Once the trigger is gone the retry writes the whole batch: 20 keys and "poison" make 21,
    // with "old" deleted.
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM prefs"), std::to_string(Keys + 1));
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM prefs WHERE key = 'old'"), "0");
}

TEST(PreferenceStoreFile, ANotANumberFloatSurvivesTheFileAndStillReadsTheDefault) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        // SQLite turns a NaN bound as a number into NULL, so this value needs care on the way to
        // the file and back. Loading it must find the key and log no error.
        store.SetFloat("nan", NaN);
    }
    CapturedLog log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(store.HasKey("nan"));
    EXPECT_EQ(store.GetFloat("nan", 6.0f), 6.0f);
    EXPECT_EQ(log.Warnings(), 1);
}

TEST(PreferenceStoreFile, ACorruptFileIsKeptAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        // The last of the three contents begins with SQLite's own 16-byte signature, zero byte
        // included, and adds 4080 random bytes to make 4096. It gets past a check of the signature
        // alone.
        std::string bytes;
    } cases[] = {
        {"random bytes", RandomBytes(4096, 7)},
        {"text", "volume=0.5\nname=PLAYER\n"},
        {"database header then garbage", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string file = dir.File("prefs.db");
        WriteBytes(file, c.bytes);
        {
            CapturedLog log;
            PreferenceStore store;
            EXPECT_TRUE(store.Open(file));
            EXPECT_TRUE(store.IsOpen());
            // Read with the next check, this means there is one error line in all and it names the
            // file.
            EXPECT_EQ(log.Errors(), 1);
            EXPECT_EQ(log.Errors(file), 1);
            EXPECT_EQ(store.Count(), 0u);
            EXPECT_EQ(ReadBytes(file + ".corrupt"), c.bytes);  // the user's file, untouched
            // Left for the destructor to save, so the reader below proves that the fresh file
            // accepts writes.
            store.SetInt("after", 5);
        }
        CapturedLog log;
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.GetInt("after"), 5);
        EXPECT_EQ(log.Errors(), 0);

        // A second damaged file does not replace the first one kept aside.
        reader.Close();
        WriteBytes(file, "damaged again");
        PreferenceStore again;
        EXPECT_TRUE(again.Open(file));
        EXPECT_EQ(ReadBytes(file + ".corrupt"), c.bytes);
        // The name without a number is taken, so the second damaged file gets ".1" and both
        // survive.
        EXPECT_EQ(ReadBytes(file + ".corrupt.1"), "damaged again");
    }
}

TEST(PreferenceStoreFile, ADamagedDatabaseKeepsTheRowsItCouldRead) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    constexpr int Rows = 3000;
    const std::string value(100, 'v');
    {
        // The store ends with this block, so its rows are saved and the file is closed before its
        // raw bytes are read and changed.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < Rows; ++i) store.SetString("k" + std::to_string(i), value + std::to_string(i));
    }
    // Overwrite two whole pages in the middle of the table.
    const size_t pageSize = std::stoul(RawQuery(file, "PRAGMA page_size"));
    std::string bytes = ReadBytes(file);
    // With more than eight pages, the two in the middle stay clear of page 1, which holds the file
    // header and the schema.
    ASSERT_GT(bytes.size(), 8 * pageSize);
    // The two divisions round down to a page boundary. With 4096-byte pages and 100 of them, at =
    // 50 * 4096 = 204800, and the damage covers exactly two pages.
    const size_t at = (bytes.size() / pageSize / 2) * pageSize;
    bytes.replace(at, 2 * pageSize, RandomBytes(2 * pageSize, 3));
    WriteBytes(file, bytes);

    size_t kept = 0;
    {
        CapturedLog log;
        PreferenceStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(log.Errors(file), 1);
        EXPECT_EQ(ReadBytes(file + ".corrupt"), bytes);
        kept = store.Count();
        // Both bounds matter: zero would mean that nothing was rescued, and all 3000 would mean
        // that the damage missed the rows.
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, size_t(Rows));
        for (int i = 0; i < Rows; ++i) {
            std::string key = "k" + std::to_string(i);
            // Which rows are lost depends on the page layout, so a missing key is accepted, but
            // one that is present must have its exact value.
            if (store.HasKey(key)) {
                EXPECT_EQ(store.GetString(key), value + std::to_string(i)) << key;
            }
        }
    }
    CapturedLog log;
    PreferenceStore reader;  // the rows that were read went into the fresh file
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.Count(), kept);
    EXPECT_EQ(log.Errors(), 0);
}

TEST(PreferenceStoreFile, ADatabaseOfAnotherShapeIsKeptAside) {
    // These are healthy databases that cannot serve as the store's file: one with other column
    // names, one without a key constraint, and one where `prefs` is the name of an index.
    const char* schemas[] = {
        "CREATE TABLE prefs (name TEXT, data BLOB)",
        "CREATE TABLE prefs (key TEXT, type INTEGER, value)",  // no primary key: rows would pile up
        "CREATE TABLE other (a); CREATE INDEX prefs ON other (a)",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string file = dir.File("prefs.db");
        ASSERT_EQ(RawExec(file, schema), "");
        CapturedLog log;
        PreferenceStore store;
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(log.Errors(file), 1);
        EXPECT_TRUE(fs::exists(file + ".corrupt"));
        store.SetInt("a", 1);
        store.Close();
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.GetInt("a"), 1);
    }
}

TEST(PreferenceStoreFile, BadRowsAreSkippedWithAnErrorNamingTheKey) {
    struct BadRow {
        const char* key;
        // Pasted into the INSERT after the key, so each entry picks the stored type code and the
        // storage class of the value. The codes are 1 for int, 2 for float and 3 for string, as
        // the good rows show; 10000000000 is too big because an int ends at 2147483647.
        const char* typeAndValue;  // SQL for the type and value columns
    } badRows[] = {
        {"unknown_type", "9, 1"},
        {"type_zero", "0, 1"},
        {"type_as_text", "'one', 1"},
        {"int_as_text", "1, 'five'"},
        {"int_as_real", "1, 2.5"},
        {"int_too_big", "1, 10000000000"},
        {"int_null", "1, NULL"},
        {"float_as_text", "2, 'x'"},
        {"float_as_blob", "2, X'0000803F'"},
        {"string_as_int", "3, 42"},
        {"string_as_blob", "3, X'00FF'"},
    };
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    // The `value` column has no declared type, so SQLite keeps each value in the class it was
    // written with. That lets the bad rows hold mismatched values in a table whose shape is right.
    std::string sql =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES ('good_int', 1, 5), ('good_float', 2, 1.5), ('good_string', 3, 'hi');";
    for (const BadRow& row : badRows) {
        sql += "INSERT INTO prefs VALUES ('" + std::string(row.key) + "', " + row.typeAndValue + ");";
    }
    ASSERT_EQ(RawExec(file, sql), "");

    CapturedLog log;
    PreferenceStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(log.Errors(), int(std::size(badRows)));
    for (const BadRow& row : badRows) {
        SCOPED_TRACE(row.key);
        // The quotes are part of the search text, so a key cannot match inside a longer one. Each
        // bad row needs one line of its own, 11 in all.
        EXPECT_EQ(log.Errors("'" + std::string(row.key) + "'"), 1);
        EXPECT_FALSE(store.HasKey(row.key));
    }
    EXPECT_EQ(log.Errors(file), int(std::size(badRows)));
    EXPECT_EQ(store.GetInt("good_int"), 5);
    EXPECT_EQ(store.GetFloat("good_float"), 1.5f);
    EXPECT_EQ(store.GetString("good_string"), "hi");
    EXPECT_FALSE(fs::exists(file + ".corrupt"));  // a readable database is not moved aside

    // The bad row is still in the file under this key, so the save has to replace it instead of
    // inserting beside it.
    store.SetInt("unknown_type", 3);  // a good value replaces the bad row
    store.SetInt("new", 8);
    store.Close();
    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetInt("unknown_type"), 3);
    EXPECT_EQ(reader.GetInt("new"), 8);
    EXPECT_EQ(reader.GetInt("good_int"), 5);
}

// A file of many rows, closed; returns the number of rows.
int WriteManyRows(const std::string& file) {
    constexpr int Rows = 3000;
    PreferenceStore store;
    // Callers check that the result is above 0, so a failed open ends the test early. There is no
    // Flush: the store's destructor saves the rows before the caller gets control back.
    if (!store.Open(file)) return 0;
    for (int i = 0; i < Rows; ++i) store.SetString("k" + std::to_string(i), "value " + std::to_string(i));
    return Rows;
}

// Overwrites every leaf page of the key index with `fill` (the table's own pages stay whole, so
// every row still reads).
void DamageKeyIndex(const std::string& file, const std::function<std::string(size_t)>& fill) {
    const size_t pageSize = std::stoul(RawQuery(file, "PRAGMA page_size"));
    std::vector<size_t> pages;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // dbstat is SQLite's table of the pages each table or index uses. The name asked for is the
    // index SQLite makes by itself for the table's primary key.
    sqlite3_exec(
        db, "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_prefs_1' AND pagetype = 'leaf'",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<size_t>*>(out)->push_back(std::stoul(values[0]));
            return 0;
        },
        &pages, nullptr);
    sqlite3_close(db);
    // Also catches a query that returned no pages, in which case nothing would have been damaged.
    ASSERT_GT(pages.size(), 1u);
    std::string bytes = ReadBytes(file);
    // SQLite numbers pages from 1, so page 3 begins at 2 * pageSize. `fill` must return exactly
    // pageSize bytes, or everything after that page would shift.
    for (size_t page : pages) bytes.replace((page - 1) * pageSize, pageSize, fill(pageSize));
    WriteBytes(file, bytes);
}

// A file whose damage the walk of the rows does not see, or that SQLite opens read-only, is
// found unusable when it opens: kept aside, with one error line, and a fresh file made from the
// rows read takes every later save and delete.
TEST(PreferenceStoreFile, AFileThatWouldRefuseSavesIsFoundWhenItOpens) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"random bytes over the key index", [](const std::string& f) { DamageKeyIndex(f, [](size_t n) { return RandomBytes(n, 5); }); }},
        {"zeros over the key index", [](const std::string& f) { DamageKeyIndex(f, [](size_t n) { return std::string(n, '\0'); }); }},
        {"a header of a newer format", [](const std::string& f) {
             std::string bytes = ReadBytes(f);
             // SQLite opens a file read-only when this header byte is above the highest format it
             // can write. The rows can still be read, but saves would be refused.
             bytes[18] = 3;  // the version needed to write
             WriteBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string file = dir.File("prefs.db");
        const int rows = WriteManyRows(file);
        ASSERT_GT(rows, 0);
        c.damage(file);
        // Copied after the damage and before Open, so it can be compared with the file kept aside.
        const std::string damaged = ReadBytes(file);
        {
            CapturedLog log;
            PreferenceStore store;
            EXPECT_TRUE(store.Open(file));
            EXPECT_TRUE(store.IsOpen());
            EXPECT_EQ(log.Errors(), 1);
            EXPECT_EQ(log.Errors(file), 1);
            EXPECT_EQ(ReadBytes(file + ".corrupt"), damaged);
            // All 3000 rows are recovered, because none of these kinds of damage touches the pages
            // that hold the rows.
            EXPECT_EQ(store.Count(), size_t(rows));
            store.DeleteKey("k5");
            store.SetInt("k7", 70);
            store.Flush();
            EXPECT_FALSE(store.Dirty());
            // Still the one line from opening: the delete and the set went to the fresh file
            // without trouble.
            EXPECT_EQ(log.Errors(), 1);
        }
        CapturedLog log;
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(log.Errors(), 0);
        EXPECT_FALSE(reader.HasKey("k5"));  // the delete stays deleted
        EXPECT_EQ(reader.GetInt("k7"), 70);
        EXPECT_EQ(reader.GetString("k8"), "value 8");
        // Deleting k5 takes one row away, while k7 is replaced and not added: 3000 - 1 = 2999.
        EXPECT_EQ(reader.Count(), size_t(rows - 1));
    }
}

// Damage that shows only when a save reaches it moves the file aside too, and the save goes to a
// fresh file made from memory.
TEST(PreferenceStoreFile, ASaveThatFindsTheFileDamagedStartsAFreshOne) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    const int rows = WriteManyRows(file);
    ASSERT_GT(rows, 0);
    CapturedLog log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_EQ(log.Errors(), 0);
    // The damage comes after Open succeeded, so the store holds all the rows in memory and
    // believes the file is good.
    DamageKeyIndex(file, [](size_t n) { return RandomBytes(n, 9); });
    // Another connection's commit makes the store read the pages again.
    ASSERT_EQ(RawExec(file, "CREATE TABLE other (a)"), "");
    // Setting and deleting by key both need the key index, which leads the save to the damaged
    // pages.
    store.SetInt("k3", 30);
    store.DeleteKey("k4");
    store.Flush();
    // The recovery happens inside this one Flush call; no second call is needed to get the changes
    // saved.
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(log.Errors(file), 1);
    EXPECT_TRUE(fs::exists(file + ".corrupt"));
    store.Close();

    PreferenceStore reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetInt("k3"), 30);
    EXPECT_FALSE(reader.HasKey("k4"));
    // The fresh file holds every row from memory and not just the two changes: 3000 less the
    // deleted k4.
    EXPECT_EQ(reader.Count(), size_t(rows - 1));
    EXPECT_EQ(log.Errors(file), 1);
}

// Damaged files of the fuzz seeds (truncated_freelist.db is what the fuzzer met: a cut file with
// a bad free list): each is kept aside with one error line, and the fresh file keeps what is saved.
TEST(PreferenceStoreFile, DamagedSeedFilesAreKeptAside) {
    const char* names[] = {"newer_format.db", "truncated_freelist.db"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string original = ReadBytes(std::string(PROPWASH_SOURCE_DIR) + "/fuzz/seeds/prefs/" + name);
        // ReadBytes gives an empty string for a missing file, so this stops the test when a seed
        // cannot be found.
        ASSERT_FALSE(original.empty());
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string file = dir.File("prefs.db");
        // The test works on a copy, because opening it moves the file aside and the seeds must
        // stay as they are.
        WriteBytes(file, original);
        {
            CapturedLog log;
            PreferenceStore store;
            EXPECT_TRUE(store.Open(file));
            EXPECT_TRUE(store.IsOpen());
            // Rows read before the damage showed may have errors of their own.
            EXPECT_EQ(log.Errors("kept it as"), 1);
            // The count so far becomes the baseline, so the later check covers only errors caused
            // by saving.
            const int errors = log.Errors();
            EXPECT_EQ(ReadBytes(file + ".corrupt"), original);
            store.SetInt("after", 5);
            // The key must be absent from the fresh file afterwards, whether or not the damaged
            // one gave up a row for it.
            store.DeleteKey("volume");
            store.Flush();
            EXPECT_FALSE(store.Dirty());
            EXPECT_EQ(log.Errors(), errors);
        }
        CapturedLog log;
        PreferenceStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(log.Errors(), 0);
        EXPECT_EQ(reader.GetInt("after"), 5);
        EXPECT_FALSE(reader.HasKey("volume"));
    }
}

// A child process plays "frames" (set, then flush) and reports each flushed frame through a pipe;
// the parent kills it mid-run. Whatever it reported as flushed must be in the file, whole.
TEST(PreferenceStoreFile, AKilledProcessLosesAtMostItsLastFrame) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string file = dir.File("prefs.db");
    constexpr int TargetFrame = 200;
    constexpr int ChildFrameLimit = 1000000;  // the child ends on its own if never killed

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only writes, so it drops its copy of the reading end.
        close(fds[0]);
        Logger quiet;
        quiet.SetStderr(false);
        Logger::SetCurrent(&quiet);
        PreferenceStore store;
        // The child leaves through _exit, which runs no destructors; otherwise its copy of `dir`
        // would remove the folder the parent still needs. The codes 2, 3 and 4 tell a failed open,
        // flush and report apart in the status the parent prints.
        if (!store.Open(file)) _exit(2);
        for (int frame = 1; frame <= ChildFrameLimit; ++frame) {
            store.SetInt("frame", frame);
            store.SetString("note", "frame " + std::to_string(frame));
            store.Flush();
            if (store.Dirty()) _exit(3);
            // The report is sent after the flush is confirmed, so each number the parent reads
            // stands for a frame already committed.
            if (write(fds[1], &frame, sizeof frame) != ssize_t(sizeof frame)) _exit(4);
        }
        _exit(0);
    }
    // With its own writing end closed, the parent's read returns end of file once the child is
    // gone. If it stayed open, the read would wait forever.
    close(fds[1]);
    int lastFlushed = 0;
    for (int reads = 0; reads < ChildFrameLimit && lastFlushed < TargetFrame; ++reads) {
        int frame = 0;
        if (read(fds[0], &frame, sizeof frame) != ssize_t(sizeof frame)) break;  // child gone
        lastFlushed = frame;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close its store or save anything
    // more.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure that the child has ended before the file is opened again.
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_GE(lastFlushed, TargetFrame) << "the child stopped early, status " << status;
    // Confirms that the child died from the signal and had not finished its loop by itself.
    EXPECT_TRUE(WIFSIGNALED(status));

    CapturedLog log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(log.Errors(), 0);
    int saved = store.GetInt("frame");
    // The child may have flushed more frames before the kill arrived, for instance frame 203 when
    // 200 was the last one read, so the saved number may be higher but not lower.
    EXPECT_GE(saved, lastFlushed);
    // Both keys of a frame went in one transaction.
    EXPECT_EQ(store.GetString("note"), "frame " + std::to_string(saved));
}

}  // namespace
}  // namespace pw
