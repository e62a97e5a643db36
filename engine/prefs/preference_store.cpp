/*
 * Keeps preferences as typed values in memory and saves them to one SQLite table. Open loads the
 * rows into values_, so the getters answer from memory and do not touch the file. The setters and
 * deletes change values_ and note the key in changed_, or set clearAll_ for the whole table; Flush
 * then writes those changes in one transaction. A file that turns out unusable, at Open or during
 * a save, is renamed aside by StartFresh, and a new one is filled from memory. With no database
 * open, Flush just drops the list of changes.
 */
#include "engine/prefs/preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace pw {

namespace {

// A short wait when another process holds the write lock; a frame must not stall for long.
constexpr int BusyTimeoutMs = 200;
// RenameUnusable tries ".corrupt", then ".corrupt.1" up to ".corrupt.99", and gives up when all
// are taken.
constexpr int MaxCorruptNames = 100;

// Results that mean "this file is not a preference database we can use" (as opposed to "we cannot
// get at the file right now": locked, read-only, out of memory, I/O error).
bool MeansUnusable(int rc) {
    // The low byte is the primary result code, so an extended code is judged by its family: 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // the schema is not ours (missing column, "prefs" is an index, ...)
        case SQLITE_MISMATCH:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Results of a save that mean the file itself is damaged: retrying cannot help.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    // Narrower than MeansUnusable: a plain SQLITE_ERROR during a save leaves the file in place and
    // the changes waiting for the next flush.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The connection's message describes its latest call, so ask for it before making another. Without
// a connection only the code's general text is available.
std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

bool IsMemoryPath(const std::string& path) { return path.empty() || path == ":memory:"; }

}  // namespace

PreferenceStore::~PreferenceStore() { Close(); }

bool PreferenceStore::Open(const std::string& path) {
    // Closing comes first because it flushes the old store's changes, which still needs the old
    // path_, values_ and changed_.
    Close();
    values_.clear();
    changed_.clear();
    clearAll_ = false;
    flushFailing_ = false;
    path_ = path;
    if (IsMemoryPath(path)) return true;

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part; there is no folder to make and ec stays clear.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        Log::Error("prefs: cannot create the folder of '" + path + "' (" + ec.message() +
                   "); preferences are kept in memory only");
        return false;
    }

    std::string error;
    OpenResult result = OpenDatabase(error);
    if (result == OpenResult::Unusable) return StartFresh(error);
    if (result != OpenResult::Ok) {
        // Rows read before the failure stay in values_, so they can still be queried although
        // nothing will be saved.
        CloseDatabase();
        Log::Error("prefs: cannot open '" + path + "' (" + error +
                   "); preferences are kept in memory only");
        return false;
    }
    return true;
}

// Replaces an unusable file with a new one holding what memory has. Open calls it when loading
// fails that way, Flush when a save finds damage. On false no database is open, but the values are
// still there.
bool PreferenceStore::StartFresh(const std::string& why) {
    CloseDatabase();
    if (!RenameUnusable()) {
        Log::Error("prefs: '" + path_ + "' is not a usable preference file (" + why +
                   ") and could not be moved aside; preferences are kept in memory only");
        return false;
    }
    Log::Error("prefs: '" + path_ + "' is not a usable preference file (" + why + "); kept it as '" +
               corruptPath_ + "' and started a fresh one");
    // The fresh file is made from what memory holds: the rows read before the damage showed, and
    // every change since.
    recovering_ = true;
    // OpenDatabase loads rows into values_, so the held values are set aside while it runs and put
    // back afterwards, on failure too.
    ValueMap held = std::move(values_);
    std::string error;
    if (OpenDatabase(error) != OpenResult::Ok) {
        CloseDatabase();
        values_ = std::move(held);
        recovering_ = false;
        Log::Error("prefs: cannot open '" + path_ + "' (" + error + "); preferences are kept in memory only");
        return false;
    }
    values_ = std::move(held);
    changed_.clear();
    clearAll_ = false;
    // The new table has none of these rows, so every held key must count as changed or the flush
    // below would leave it out.
    for (const auto& [key, entry] : values_) changed_.insert(key);
    flushFailing_ = false;
    // recovering_ is still set here, which keeps a damaged result in this flush from calling
    // StartFresh again. A failed save leaves the keys in changed_ for a later flush.
    Flush();
    recovering_ = false;
    return true;
}

// Opens the file, loads it, checks it and prepares the statements, in that order. Any result but
// Ok can leave a connection and some statements behind, and the caller must release them with
// CloseDatabase.
PreferenceStore::OpenResult PreferenceStore::OpenDatabase(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = Describe(db_, rc);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs);

    auto fail = [&](int code) {
        error = Describe(db_, code);
        return MeansUnusable(code) ? OpenResult::Unusable : OpenResult::Failed;
    };

    std::string journalMode;
    // SQLite answers with the mode now in effect, not with an error when WAL is refused, so the
    // reply has to be read and compared.
    rc = sqlite3_exec(
        db_, "PRAGMA journal_mode=WAL",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &journalMode, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (journalMode != "wal") {
        Log::Warning("prefs: '" + path_ + "' cannot use write-ahead logging (journal mode '" +
                     journalMode + "'); saving still commits every flush");
    }
    // In WAL mode a commit survives a killed process with NORMAL; FULL would add a sync per frame.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // The value column has no declared type, so SQLite stores what is bound without converting it.
    // LoadRow relies on that: a numeric column would turn the float 3.0 into an integer, and its
    // row would be rejected on loading.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs ("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // Running out of memory while reading a preference file means a damaged length in it (the
    // store writes small values); a real shortage would already have failed the open.
    auto failRead = [&](int code) {
        if ((code & 0xff) != SQLITE_NOMEM) return fail(code);
        error = "reading it asks for more memory than any value it should hold";
        return OpenResult::Unusable;
    };
    int loadRc = SQLITE_OK;
    if (!LoadRows(loadRc)) return failRead(loadRc);

    // A file that SQLite opens read-only although it may be written (a header of a newer format)
    // would take no save at all.
    if (sqlite3_db_readonly(db_, "main") == 1 && access(path_.c_str(), W_OK) == 0) {
        error = "it opens read-only";
        return OpenResult::Unusable;
    }
    // Damage the walk of the rows does not see (an index page) would fail every save, or make
    // deletes miss their rows.
    std::string check;
    rc = sqlite3_exec(
        db_, "PRAGMA quick_check(1)",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &check, nullptr);
    if (rc != SQLITE_OK) return failRead(rc);
    if (check != "ok") {
        size_t line = check.find('\n');
        // For a report of several lines the first is dropped and at most 120 characters of the
        // rest are kept, so the log entry stays short.
        error = "the quick check found: " + check.substr(line == std::string::npos ? 0 : line + 1, 120);
        return OpenResult::Unusable;
    }

    // These stay prepared until CloseDatabase. BEGIN IMMEDIATE takes the write lock at once, so a
    // lock held elsewhere fails the save at its start, before anything is written.
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

// Returns true with rc set to SQLITE_OK once the whole table is read; otherwise rc holds the error
// that stopped it.
bool PreferenceStore::LoadRows(int& rc) {
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return false;
    // Bounded by the table; a damaged file ends the walk with an error, keeping the rows read so far.
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) LoadRow(select);
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return true;
    }
    return false;
}

// Checks one row and puts it in values_. A bad row is logged and left out of memory, but stays in
// the table, and the load goes on with the next.
void PreferenceStore::LoadRow(sqlite3_stmt* select) {
    auto bad = [&](const std::string& key, const std::string& what) {
        Log::Error("prefs: '" + path_ + "': key '" + key + "': " + what + "; row skipped");
    };
    auto text = [&](int column) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
        // The length comes from SQLite, so text with a zero byte inside is not cut short. It is
        // asked for after the text, since fetching the text may convert the value.
        return p ? std::string(p, size_t(sqlite3_column_bytes(select, column))) : std::string();
    };

    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
        bad(text(0), "the key is not text");
        return;
    }
    std::string key = text(0);
    if (sqlite3_column_type(select, 1) != SQLITE_INTEGER) {
        bad(key, "the type is not a number");
        return;
    }
    sqlite3_int64 type = sqlite3_column_int64(select, 1);
    int valueType = sqlite3_column_type(select, 2);
    Entry entry;
    switch (type) {
        case sqlite3_int64(ValueType::Int): {
            sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (valueType != SQLITE_INTEGER) {
                bad(key, "an int value that is not an integer");
                return;
            }
            // The value is read as 64 bits so that 3000000000 is reported and skipped instead of
            // wrapping into a wrong 32-bit int.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                bad(key, "an int value out of range (" + std::to_string(v) + ")");
                return;
            }
            entry.value = int(v);
            break;
        }
        case sqlite3_int64(ValueType::Float):
            if (valueType == SQLITE_FLOAT) {
                entry.value = float(sqlite3_column_double(select, 2));
            } else if (valueType == SQLITE_NULL) {
                entry.value = std::numeric_limits<float>::quiet_NaN();  // how a NaN is saved
            } else {
                bad(key, "a float value that is not a number");
                return;
            }
            break;
        case sqlite3_int64(ValueType::String):
            if (valueType != SQLITE_TEXT) {
                bad(key, "a string value that is not text");
                return;
            }
            entry.value = text(2);
            break;
        default:
            bad(key, "unknown type " + std::to_string(type));
            return;
    }
    // Loading does not mark the key as changed, so a row just read is not written back.
    values_.insert_or_assign(std::move(key), std::move(entry));
}

// Must run with the database closed. Picks the first free name and moves the file there; false
// means that no name was free or the move failed.
bool PreferenceStore::RenameUnusable() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target;
    for (int i = 0; i < MaxCorruptNames; ++i) {
        std::string candidate = path_ + ".corrupt" + (i == 0 ? std::string() : "." + std::to_string(i));
        // symlink_status looks at the link itself, so a dangling link counts as taken and is not
        // replaced by the rename.
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) return false;
    fs::rename(path_, target, ec);
    if (ec) return false;
    // The WAL and its index belong with the old file: left here they would be replayed into the
    // fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path_ + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) {
            // SQLite finds a log by the database's name plus the suffix, so the moved log gets the
            // new name and still belongs to the moved file. If it cannot be moved it is deleted.
            fs::rename(side, target + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    corruptPath_ = target;
    return true;
}

void PreferenceStore::CloseDatabase() {
    // Statements go before the connection, because sqlite3_close refuses while any remain.
    // Finalizing null does nothing, so this also cleans up after an open that stopped halfway.
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::Close() {
    if (!db_) return;
    Flush();
    CloseDatabase();
}

PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

const PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Notes only the key; WriteKey looks up its value at flush time, so ten sets of one key between
// flushes cost one write. The lookup first avoids building a string for a key already noted.
void PreferenceStore::MarkChanged(std::string_view key) {
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (Entry* e = Find(key)) {
        // An equal value of the same type leaves nothing to save. A value of another type is
        // replaced, and the key takes the new type.
        if (const int* old = std::get_if<int>(&e->value); old && *old == value) return;
        e->value = value;
    } else {
        values_.emplace(std::string(key), Entry{value});
    }
    MarkChanged(key);
}

// Types are not converted: a key that holds a float or a string gives the default here, as a
// missing key does.
int PreferenceStore::GetInt(std::string_view key, int def) const {
    const Entry* e = Find(key);
    const int* v = e ? std::get_if<int>(&e->value) : nullptr;
    return v ? *v : def;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (Entry* e = Find(key)) {
        // Bitwise: 0 and -0 differ, and a NaN written again stays written.
        const float* old = std::get_if<float>(&e->value);
        if (old && std::bit_cast<uint32_t>(*old) == std::bit_cast<uint32_t>(value) && !std::isnan(value))
            return;
        e->value = value;
        // A new value allows the NaN warning again. Setting NaN over NaN comes through here too,
        // because the check above does not return early for it.
        e->nanWarned = false;
    } else {
        values_.emplace(std::string(key), Entry{value});
    }
    MarkChanged(key);
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const Entry* e = Find(key);
    const float* v = e ? std::get_if<float>(&e->value) : nullptr;
    if (!v) return def;
    if (std::isnan(*v)) {
        // A getter may be called every frame, so the warning appears once per entry until the next
        // SetFloat.
        if (!e->nanWarned) {
            Log::Warning("prefs: key '" + std::string(key) + "' holds a float that is not a number; "
                         "reading the default");
            e->nanWarned = true;
        }
        return def;
    }
    return *v;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (Entry* e = Find(key)) {
        if (std::string* old = std::get_if<std::string>(&e->value)) {
            if (*old == value) return;
            old->assign(value);  // reuses the old buffer
        } else {
            e->value = std::string(value);
        }
    } else {
        values_.emplace(std::string(key), Entry{std::string(value)});
    }
    MarkChanged(key);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    const Entry* e = Find(key);
    const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key is now in changed_ without an entry in values_, which WriteKey takes as a delete.
    MarkChanged(key);
}

void PreferenceStore::DeleteAll() {
    // Empty maps alone are not enough to return: the table may still hold rows that loading
    // skipped, so the clear must already be pending.
    if (values_.empty() && changed_.empty() && clearAll_) return;
    values_.clear();
    // Earlier changes no longer matter once the table is emptied. Keys set after this gather in
    // changed_ again and are written after the delete: set a, DeleteAll, set b saves only b.
    changed_.clear();
    clearAll_ = true;
}

// Runs one prepared statement and makes it ready for its next use, whether it worked or not. A
// failure is kept in lastError_ and lastRc_, which a later success does not clear.
bool PreferenceStore::Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        lastError_ = Describe(db_, rc);
        lastRc_ = rc;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool PreferenceStore::WriteKey(const std::string& key) {
    const Entry* e = Find(key);
    // SQLITE_STATIC: the key and value outlive the step, and Step() clears the bindings after it.
    if (!e) {
        sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        return Step(delete_);
    }
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&e->value)) {
        sqlite3_bind_int(upsert_, 2, int(ValueType::Int));
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&e->value)) {
        sqlite3_bind_int(upsert_, 2, int(ValueType::Float));
        if (std::isnan(*f)) {
            sqlite3_bind_null(upsert_, 3);  // SQLite has no NaN; a null float reads back as NaN
        } else {
            sqlite3_bind_double(upsert_, 3, double(*f));
        }
    } else {
        const std::string& s = std::get<std::string>(e->value);
        sqlite3_bind_int(upsert_, 2, int(ValueType::String));
        sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    return Step(upsert_);
}

void PreferenceStore::Flush() {
    if (!Dirty()) return;
    if (!db_) {
        // With no file to save to, the marks are dropped so they do not pile up; the values stay
        // readable.
        changed_.clear();
        clearAll_ = false;
        return;
    }
    bool ok = Step(begin_);
    bool began = ok;
    // The clear must come before the key writes, or it would delete the rows just saved. Both
    // share one transaction, so a failure in between keeps the old table.
    if (ok && clearAll_) ok = Step(deleteAll_);
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) ok = WriteKey(*it);
    if (ok) ok = Step(commit_);
    if (!ok) {
        // Copied before the rollback, which goes through Step too and would overwrite them if it
        // failed.
        std::string error = lastError_;
        int rc = lastRc_;
        // SQLite ends the transaction itself after some errors, such as a full disk; autocommit is
        // then back on and a ROLLBACK would only fail.
        if (began && !sqlite3_get_autocommit(db_)) Step(rollback_);
        if (MeansDamaged(rc) && !recovering_) {
            StartFresh("a save found it damaged: " + error);
            return;
        }
        // One message covers a run of failed saves. changed_ and clearAll_ are kept, so the next
        // flush tries the whole set again.
        if (!flushFailing_) {
            Log::Error("prefs: could not save to '" + path_ + "' (" + error + "); will retry");
        }
        flushFailing_ = true;
        return;
    }
    // The marks go only after the commit has succeeded; until then they are the record of what the
    // file lacks.
    changed_.clear();
    clearAll_ = false;
    flushFailing_ = false;
}

}  // namespace pw
