/*
 * Keeps typed settings in one process-wide State: a map that answers every read and, when a file
 * is open, a SQLite table behind it. Calls that read or change values go through Lock, which holds
 * the mutex and opens the default file on first use; changes reach the table first and the map
 * second. Values travel as a variant: Put stores a kind tag beside the number or encoded blob, and
 * Load uses the tag to rebuild the variant when the file opens. Without a store, the same calls
 * work on the map alone.
 */
#include "engine/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string, std::vector<int>, std::vector<std::string>>;

// Stored kind tags; never renumber, files keep them.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3, kIntArray = 4, kStringArray = 5 };

// Low byte first whatever the machine's byte order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool GetU32(std::string_view& in, std::uint32_t& v) {
    if (in.size() < 4) return false;
    v = 0;
    // The cast to unsigned char stops a byte such as 0xFF from being sign-extended and filling the
    // higher bits of v.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

// Arrays are little-endian blobs: ints as 4 bytes each; strings as a 4-byte length and the bytes.
std::string EncodeInts(const std::vector<int>& values) {
    std::string out;
    out.reserve(values.size() * 4);
    for (int v : values) PutU32(out, static_cast<std::uint32_t>(v));
    return out;
}

std::optional<std::vector<int>> DecodeInts(std::string_view in) {
    // A length that is not a multiple of 4 rejects the whole blob, as 6 bytes would leave half a
    // number. An empty blob decodes to an empty array.
    if (in.size() % 4 != 0) return std::nullopt;
    std::vector<int> out;
    out.reserve(in.size() / 4);
    std::uint32_t v = 0;
    while (GetU32(in, v)) out.push_back(static_cast<int>(v));
    return out;
}

std::string EncodeStrings(const std::vector<std::string>& values) {
    std::string out;
    for (const auto& s : values) {
        PutU32(out, static_cast<std::uint32_t>(s.size()));
        out += s;
    }
    return out;
}

std::optional<std::vector<std::string>> DecodeStrings(std::string_view in) {
    std::vector<std::string> out;
    std::uint32_t n = 0;
    while (!in.empty()) {
        // n is checked against what remains after the length itself is taken, so a cut-off blob is
        // refused before substr. The array {"ab", ""} is a blob of 10 bytes: length 2, two
        // characters, length 0.
        if (!GetU32(in, n) || in.size() < n) return std::nullopt;
        out.emplace_back(in.substr(0, n));
        in.remove_prefix(n);
    }
    return out;
}

// Makes path a regular file of mode 0600 whatever the umask, creating it when absent.
bool EnsurePrivateFile(const std::string& path, bool create, std::string& error) {
    // O_NOFOLLOW makes open fail when the last part of path is a symbolic link, so the mode change
    // below cannot land on the link's target.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        if (!create && errno == ENOENT) return true;
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        error = path + ": not a regular file";
    } else if ((st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

// Owns one connection and its two reusable statements. Open must succeed before any other call,
// and the class has no lock of its own: callers hold State::mutex.
class SqliteStore {
  public:
    // Statements go before the connection they belong to. All three calls accept null, so a store
    // whose Open failed half way is released here too.
    ~SqliteStore() {
        sqlite3_finalize(put_);
        sqlite3_finalize(del_);
        sqlite3_close_v2(db_);
    }

    bool Open(const std::string& path, std::map<std::string, Value, std::less<>>& values,
              std::string& error) {
        std::error_code ec;
        const auto dir = std::filesystem::path(path).parent_path();
        if (!dir.empty() && !std::filesystem::exists(dir, ec)) {
            std::filesystem::create_directories(dir, ec);
            if (ec) {
                error = dir.string() + ": " + ec.message();
                return false;
            }
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        }
        // Create the file private before SQLite touches it; SQLite gives its -wal, -shm and
        // -journal files the main file's mode. Left-overs from a crash are made private too.
        if (!EnsurePrivateFile(path, true, error)) return false;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (!EnsurePrivateFile(path + suffix, false, error)) return false;
        }
        // No create flag is needed: the file exists by now, and SQLite takes an empty file as a
        // new database.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            return Fail(error);
        }
        // Waits up to 2 seconds for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db_, 2000);
        // WAL with synchronous=NORMAL: each commit is atomic and survives a killed process;
        // Save() checkpoints for durability across power loss.
        if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
            !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                  "kind INTEGER NOT NULL, value)")) {
            return Fail(error);
        }
        if (sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?,?,?)", -1,
                               &put_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del_, nullptr) !=
                SQLITE_OK) {
            return Fail(error);
        }
        return Load(values, error);
    }

    bool Put(std::string_view key, const Value& value) {
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(put_);
        sqlite3_clear_bindings(put_);
        BindText(put_, 1, key);
        std::string blob;
        // The cases follow the order of the alternatives in Value, so index 0 is int and the
        // default is the string array; adding or moving an alternative means changing this switch.
        // INSERT OR REPLACE overwrites the key's old row, kind included.
        switch (value.index()) {
            case 0:
                sqlite3_bind_int(put_, 2, kInt);
                sqlite3_bind_int(put_, 3, std::get<int>(value));
                break;
            case 1:
                sqlite3_bind_int(put_, 2, kFloat);
                // Widening to double is exact, so Load's narrowing gives back the same finite
                // float.
                sqlite3_bind_double(put_, 3, std::get<float>(value));
                break;
            case 2:
                sqlite3_bind_int(put_, 2, kString);
                BindBlob(put_, 3, std::get<std::string>(value));
                break;
            case 3:
                sqlite3_bind_int(put_, 2, kIntArray);
                // The encoded string is a temporary; BindBlob has SQLite copy it, so it may die
                // before the step.
                BindBlob(put_, 3, EncodeInts(std::get<std::vector<int>>(value)));
                break;
            default:
                sqlite3_bind_int(put_, 2, kStringArray);
                BindBlob(put_, 3, EncodeStrings(std::get<std::vector<std::string>>(value)));
                break;
        }
        return Step(put_, "write", key);
    }

    // All puts in one transaction, rolled back when any fails.
    bool PutAll(const std::vector<std::pair<std::string, Value>>& writes) {
        // IMMEDIATE takes the write lock up front, so a busy database shows here and not midway
        // through the batch.
        if (!Exec("BEGIN IMMEDIATE")) {
            log().error("Prefs: batch begin failed: {}", sqlite3_errmsg(db_));
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : writes) {
            if (!Put(key, value)) {
                ok = false;
                break;
            }
        }
        if (ok && Exec("COMMIT")) return true;
        // Logged before the rollback, which would replace SQLite's last error message.
        log().error("Prefs: batch of {} writes rolled back: {}", writes.size(),
                    sqlite3_errmsg(db_));
        Exec("ROLLBACK");
        return false;
    }

    bool Delete(std::string_view key) {
        sqlite3_reset(del_);
        BindText(del_, 1, key);
        return Step(del_, "delete", key);
    }

    bool DeleteAll() {
        if (Exec("DELETE FROM prefs")) return true;
        log().error("Prefs: delete-all failed: {}", sqlite3_errmsg(db_));
        return false;
    }

    // One statement, so one implicit transaction.
    bool DeleteAllExcept(const std::vector<std::string>& keep) {
        if (keep.empty()) return DeleteAll();
        std::string sql = "DELETE FROM prefs WHERE key NOT IN (";
        for (std::size_t i = 0; i < keep.size(); ++i) sql += i == 0 ? "?" : ",?";
        sql += ")";
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        // Parameters count from 1. After a failed prepare ok skips the binding and the step, st
        // stays null, and the finalize below does nothing.
        for (std::size_t i = 0; ok && i < keep.size(); ++i) {
            BindText(st, static_cast<int>(i + 1), keep[i]);
        }
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        if (!ok) log().error("Prefs: delete-all-except failed: {}", sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return ok;
    }

    // A failure only warns: the writes are already committed in the write-ahead log.
    void Checkpoint() {
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) !=
            SQLITE_OK) {
            log().warn("Prefs: checkpoint failed: {}", sqlite3_errmsg(db_));
        }
    }

  private:
    bool Fail(std::string& error) {
        error = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        return false;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    static void BindText(sqlite3_stmt* st, int i, std::string_view s) {
        sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    static void BindBlob(sqlite3_stmt* st, int i, const std::string& s) {
        // zeroblob-safe: an empty blob must still be a blob, not NULL.
        sqlite3_bind_blob(st, i, s.empty() ? "" : s.data(), static_cast<int>(s.size()),
                          SQLITE_TRANSIENT);
    }

    bool Step(sqlite3_stmt* st, const char* what, std::string_view key) {
        // The statements passed here return no rows, so one step runs them to the end. The reset
        // readies the statement for its next use, after a failure as well.
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return true;
        log().error("Prefs: {} of \"{}\" failed: {}", what, key, sqlite3_errmsg(db_));
        return false;
    }

    bool Load(std::map<std::string, Value, std::less<>>& values, std::string& error) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) !=
            SQLITE_OK) {
            return Fail(error);
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            const int kind = sqlite3_column_int(st, 1);
            // Only blob kinds are read as blobs: reading a number as a blob converts it to text.
            std::string_view blob;
            if (kind == kString || kind == kIntArray || kind == kStringArray) {
                // A zero-length blob comes back as null. The bytes belong to SQLite and last only
                // until the next step, so the cases below copy them.
                const auto* b = static_cast<const char*>(sqlite3_column_blob(st, 2));
                blob = std::string_view(b ? b : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            }
            std::optional<Value> value;
            switch (kind) {
                case kInt:
                    value = sqlite3_column_int(st, 2);
                    break;
                case kFloat:
                    value = static_cast<float>(sqlite3_column_double(st, 2));
                    break;
                case kString:
                    value = std::string(blob);
                    break;
                case kIntArray:
                    // A failed decode leaves value empty, as an unknown kind does, and the row is
                    // skipped instead of failing the load.
                    if (auto v = DecodeInts(blob)) value = std::move(*v);
                    break;
                case kStringArray:
                    if (auto v = DecodeStrings(blob)) value = std::move(*v);
                    break;
                default:
                    break;
            }
            if (value) {
                values.insert_or_assign(std::move(key), std::move(*value));
            } else {
                log().warn("Prefs: skipped unreadable value of \"{}\"", key);
            }
        }
        sqlite3_finalize(st);
        // Any other code means the loop stopped before the end of the table. values may then be
        // partly filled, and OpenFileLocked clears it.
        if (rc != SQLITE_DONE) return Fail(error);
        return true;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

// The mutex guards the other fields. chosen records that a store has been picked; a null store
// with chosen set means memory only.
struct State {
    std::mutex mutex;
    bool chosen = false;
    std::string path;  // "" for memory
    std::unique_ptr<SqliteStore> store;
    std::map<std::string, Value, std::less<>> values;
};

State& S() {
    static State state;
    return state;
}

bool OpenFileLocked(State& s, const std::string& path) {
    s.store.reset();
    s.values.clear();
    s.path.clear();
    // Set even when the open fails, so a bad default file is tried and logged once and not on each
    // call.
    s.chosen = true;
    auto store = std::make_unique<SqliteStore>();
    std::string error;
    if (!store->Open(path, s.values, error)) {
        s.values.clear();
        log().error("Prefs: cannot open {} ({}); using an in-memory store", path, error);
        return false;
    }
    s.store = std::move(store);
    s.path = path;
    return true;
}

// Locks the state, opening the default file on first use.
std::unique_lock<std::mutex> Lock(State& s) {
    std::unique_lock lock(s.mutex);
    if (!s.chosen) OpenFileLocked(s, Prefs::DefaultPath());
    return lock;
}

// A value of another kind counts as absent. The copy to return is made while the lock is still
// held, so a Set on another thread cannot change it midway.
template <class T>
T Get(std::string_view key, T defaultValue) {
    State& s = S();
    auto lock = Lock(s);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    State& s = S();
    auto lock = Lock(s);
    // The cache keeps the value even when the write fails, so this run stays consistent.
    if (s.store) s.store->Put(key, value);
    s.values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

// Defined here so that the header need not know Value. shared_ptr can hold the type while it is
// incomplete, and copies of a batch share these constant records.
struct Prefs::Batch::Write {
    std::string key;
    Value value;
};

Prefs::Batch& Prefs::Batch::SetInt(std::string_view key, int value) {
    writes_.push_back(std::make_shared<const Write>(Write{std::string(key), value}));
    return *this;
}
Prefs::Batch& Prefs::Batch::SetFloat(std::string_view key, float value) {
    writes_.push_back(std::make_shared<const Write>(Write{std::string(key), value}));
    return *this;
}
Prefs::Batch& Prefs::Batch::SetString(std::string_view key, std::string_view value) {
    writes_.push_back(std::make_shared<const Write>(Write{std::string(key), std::string(value)}));
    return *this;
}
Prefs::Batch& Prefs::Batch::SetIntArray(std::string_view key, const std::vector<int>& values) {
    writes_.push_back(std::make_shared<const Write>(Write{std::string(key), values}));
    return *this;
}

bool Prefs::Batch::Commit() {
    std::vector<std::pair<std::string, Value>> writes;
    writes.reserve(writes_.size());
    for (const auto& w : writes_) writes.emplace_back(w->key, w->value);
    writes_.clear();
    // An empty batch succeeds without taking the lock, so it does not open the default file.
    if (writes.empty()) return true;
    State& s = S();
    auto lock = Lock(s);
    // Without a file store nothing can refuse the batch, so the result is true. PutAll must read
    // writes before the next line moves them into the cache. SetInt("a", 1) then SetInt("a", 2)
    // leaves 2 in both.
    const bool ok = !s.store || s.store->PutAll(writes);
    for (auto& [key, value] : writes) s.values.insert_or_assign(std::move(key), std::move(value));
    return ok;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

std::vector<int> Prefs::GetIntArray(std::string_view key, std::vector<int> defaultValue) {
    return Get<std::vector<int>>(key, std::move(defaultValue));
}
void Prefs::SetIntArray(std::string_view key, const std::vector<int>& values) {
    Set(key, values);
}

std::vector<std::string> Prefs::GetStringArray(std::string_view key,
                                               std::vector<std::string> defaultValue) {
    return Get<std::vector<std::string>>(key, std::move(defaultValue));
}
void Prefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    Set(key, values);
}

// True for a value of any kind, so a getter of another kind can still return its default.
bool Prefs::HasKey(std::string_view key) {
    State& s = S();
    auto lock = Lock(s);
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = S();
    auto lock = Lock(s);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    if (s.store) s.store->Delete(key);
    s.values.erase(it);
}

void Prefs::DeleteAll() {
    State& s = S();
    auto lock = Lock(s);
    if (s.store) s.store->DeleteAll();
    s.values.clear();
}

void Prefs::DeleteAllExcept(const std::vector<std::string>& keep) {
    State& s = S();
    auto lock = Lock(s);
    if (s.store) s.store->DeleteAllExcept(keep);
    // The cache follows the same rule as the SQL; names in keep that are not stored are ignored by
    // both.
    std::erase_if(s.values, [&keep](const auto& entry) {
        return std::find(keep.begin(), keep.end(), entry.first) == keep.end();
    });
}

void Prefs::Save() {
    State& s = S();
    auto lock = Lock(s);
    if (s.store) s.store->Checkpoint();
}

// Locks the mutex directly, because Lock would first open the default file. Setting chosen keeps
// later calls from opening it.
void Prefs::UseMemory() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.values.clear();
    s.path.clear();
    s.chosen = true;
}

bool Prefs::UseFile(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return OpenFileLocked(s, path);
}

// Asked before the first use, this gives "" and leaves the default file unopened.
std::string Prefs::CurrentPath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

// Lock calls this with the mutex held, so it must not call a Prefs method that locks: std::mutex
// is not recursive.
std::string Prefs::DefaultPath() {
    return (std::filesystem::path(Settings::Current().ResolvedDataDir()) / kFileName).string();
}

}  // namespace engine
