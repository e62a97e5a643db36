// The preference store: int, float and string values by key, kept in memory and saved to one
// SQLite file.
//
// What it does: Open() loads every row of the file into memory; Get/Set/HasKey/Delete work on
// memory only (no SQL per call). Flush() (alias Save()) writes every change since the last flush
// (sets, deletes, delete-all, in the order that matters) in one transaction and commits it. The App
// flushes at the end of each frame that changed something and at quit.
//
// What it guarantees:
// - A killed process loses at most the changes made since its last Flush(). The file is in WAL
//   mode with synchronous=NORMAL: a commit survives a killed process (not necessarily a power cut).
// - Bad data never throws: a file that is not a database, or a table with bad rows, gives one error
//   line naming the file (and the key), and the store goes on with what it could read. A file that
//   cannot be used is never overwritten: it is renamed to "<name>.corrupt" (its -wal/-shm files
//   along with it) and a fresh file is created in its place from what the store holds. Unusable:
//   not a database, not our table, failing SQLite's quick check when it opens, opening read-only
//   although the file may be written (a header of a newer format), a read that runs out of
//   memory (a damaged length), or a save that finds it damaged.
// - A value stored under another type reads as the default. A float that is not a number (NaN) is
//   stored and kept, but reads back as the default with one warning line. Infinities are kept as
//   given.
// - Keys are any text (embedded quotes, NULs, unicode, the empty key); they are bound as SQL
//   parameters, never spliced into SQL.
//
// What it does not do: it is not thread-safe (one App, one thread); it does not watch the file for
// changes made by other processes after Open(); rows it could not read stay in the file untouched
// until their key is written again or DeleteAll() is flushed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace pw {

class PreferenceStore {
public:
    PreferenceStore() = default;  // works in memory until Open()
    ~PreferenceStore();           // Close()
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // ":memory:" or "" keeps everything in memory. Otherwise opens (creating it and its parent
    // folders when missing) the file at `path` and loads it, replacing what the store held; a store
    // that was already open is closed (and flushed) first. Returns false only when no file can be
    // used at all; the store then works in memory.
    bool Open(const std::string& path);
    // Flushes, then lets go of the file. The values stay readable; later writes stay in memory
    // until the next Open(), which replaces them.
    void Close();

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int def = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float def = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // True when there are changes that the file does not have yet.
    bool Dirty() const { return clearAll_ || !changed_.empty(); }
    // Writes the changes in one transaction. Does nothing when not dirty. On failure the changes
    // stay pending (one error line until a flush succeeds again) and the next flush retries.
    void Flush();
    void Save() { Flush(); }

    bool IsOpen() const { return db_ != nullptr; }  // false: in memory only
    const std::string& Path() const { return path_; }
    std::size_t Count() const { return values_.size(); }

private:
    enum class ValueType { Int = 1, Float = 2, String = 3 };  // the `type` column

    struct Entry {
        std::variant<int, float, std::string> value;
        mutable bool nanWarned = false;  // a NaN float warns once per stored value
    };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ValueMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Unusable, Failed };

    OpenResult OpenDatabase(std::string& error);
    bool LoadRows(int& rc);
    void LoadRow(sqlite3_stmt* select);
    bool RenameUnusable();
    bool StartFresh(const std::string& why);
    void CloseDatabase();
    Entry* Find(std::string_view key);
    const Entry* Find(std::string_view key) const;
    void MarkChanged(std::string_view key);
    bool WriteKey(const std::string& key);
    bool Step(sqlite3_stmt* stmt);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::string path_;
    ValueMap values_;
    KeySet changed_;         // keys set or deleted since the last flush
    bool clearAll_ = false;  // DeleteAll() since the last flush (written before changed_)
    bool flushFailing_ = false;
    std::string corruptPath_;  // where the last unusable file was moved
    std::string lastError_;    // SQLite's text for the last failed step
    int lastRc_ = 0;           // and its result code
    bool recovering_ = false;  // moving an unusable file aside: a second failure does not recurse
};

}  // namespace pw
