#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PrefsCipher.h"
#include "engine/platform/Settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#ifndef ORBVORTEX_PREFS_KEY_DEFAULT
#error "ORBVORTEX_PREFS_KEY_DEFAULT must be defined by the build"
#endif

namespace engine {
namespace {

// The variant's index + 1 is the type tag sealed with each value; the order is part of the format.
using Value = PlayerPrefs::Value;

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

template <typename T>
void PutLE(std::string& out, T bits) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

template <typename T>
T GetLE(const std::string& in) {
    T bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<T>(static_cast<uint8_t>(in[1 + i])) << (8 * i);
    return bits;
}

std::string Encode(const Value& value) {
    std::string out(1, static_cast<char>(value.index() + 1));
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                PutLE(out, static_cast<uint32_t>(v));
            } else if constexpr (std::is_same_v<T, int64_t>) {
                PutLE(out, static_cast<uint64_t>(v));
            } else if constexpr (std::is_same_v<T, float>) {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                PutLE(out, bits);
            } else if constexpr (std::is_same_v<T, double>) {
                uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                PutLE(out, bits);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(v ? 1 : 0);
            } else {
                out += v;
            }
        },
        value);
    return out;
}

std::optional<Value> Decode(const std::string& plain) {
    if (plain.empty()) return std::nullopt;
    size_t payload = plain.size() - 1;
    switch (static_cast<uint8_t>(plain[0])) {
        case 1:
            if (payload != 4) return std::nullopt;
            return Value(static_cast<int32_t>(GetLE<uint32_t>(plain)));
        case 2: {
            if (payload != 4) return std::nullopt;
            uint32_t bits = GetLE<uint32_t>(plain);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return Value(v);
        }
        case 3:
            if (payload != 1 || static_cast<uint8_t>(plain[1]) > 1) return std::nullopt;
            return Value(plain[1] == 1);
        case 4:
            return Value(plain.substr(1));
        case 5:
            if (payload != 8) return std::nullopt;
            return Value(static_cast<int64_t>(GetLE<uint64_t>(plain)));
        case 6: {
            if (payload != 8) return std::nullopt;
            uint64_t bits = GetLE<uint64_t>(plain);
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return Value(v);
        }
        default:
            return std::nullopt;
    }
}

// Bitwise for reals, so that re-setting the same value (NaN included) does not mark it changed.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) return std::memcmp(fa, std::get_if<float>(&b), sizeof(float)) == 0;
    if (auto* da = std::get_if<double>(&a)) return std::memcmp(da, std::get_if<double>(&b), sizeof(double)) == 0;
    return a == b;
}

enum class OpenResult { Ok, Damaged, Failed };

// What a failing SQLite call says about the file: damaged content is moved aside; anything else
// (locks, permissions, I/O) leaves the file alone.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { mRc = sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr); }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return mRc == SQLITE_OK; }
    int Rc() const { return mRc; }
    sqlite3_stmt* operator*() const { return mStmt; }

private:
    sqlite3_stmt* mStmt = nullptr;
    int mRc;
};

constexpr std::string_view kHeaderMagic{"SQLite format 3\0", 16};
constexpr int kGoodCopies = 2;

using ValueMap = std::map<std::string, Value, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

// Reads every row of `db` that opens under `cipher` into `into`; the keys of rows that do not open go
// to `unreadable`. Returns the SQLite code that stopped the read (SQLITE_DONE when complete).
int ReadRows(sqlite3* db, const PrefsCipher& cipher, ValueMap& into, KeySet& unreadable) {
    const auto maxValue = static_cast<sqlite3_int64>(PlayerPrefs::kMaxValueBytes + PrefsCipher::kOverhead);
    const auto maxKey = static_cast<sqlite3_int64>(PlayerPrefs::kMaxKeyBytes);
    // Oversized rows are never fetched whole, so a damaged length cannot make a huge allocation; keys
    // longer than any the game may set need no protection and are not named.
    {
        Statement odd(db,
                      "SELECT CAST(key AS BLOB) FROM prefs WHERE length(CAST(key AS BLOB)) <= ?2 AND NOT "
                      "(typeof(value) = 'blob' AND length(value) <= ?1)");
        if (!odd.Ok()) return odd.Rc();
        sqlite3_bind_int64(*odd, 1, maxValue);
        sqlite3_bind_int64(*odd, 2, maxKey);
        int rc;
        while ((rc = sqlite3_step(*odd)) == SQLITE_ROW) {
            auto* data = static_cast<const char*>(sqlite3_column_blob(*odd, 0));
            unreadable.emplace(data ? std::string(data, sqlite3_column_bytes(*odd, 0)) : std::string());
        }
        if (rc != SQLITE_DONE) return rc;
    }
    Statement rows(db,
                   "SELECT CAST(key AS BLOB), value FROM prefs WHERE typeof(value) = 'blob' AND length(value) <= ?1 "
                   "AND length(CAST(key AS BLOB)) <= ?2");
    if (!rows.Ok()) return rows.Rc();
    sqlite3_bind_int64(*rows, 1, maxValue);
    sqlite3_bind_int64(*rows, 2, maxKey);
    int rc;
    while ((rc = sqlite3_step(*rows)) == SQLITE_ROW) {
        const void* keyData = sqlite3_column_blob(*rows, 0);
        int keyBytes = sqlite3_column_bytes(*rows, 0);
        std::string key = keyData ? std::string(static_cast<const char*>(keyData), keyBytes) : std::string();
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(*rows, 1));
        int blobBytes = sqlite3_column_bytes(*rows, 1);
        std::optional<Value> value;
        if (blob && blobBytes > 0)
            if (auto plain = cipher.Open(key, blob, static_cast<size_t>(blobBytes))) value = Decode(*plain);
        if (value)
            into[key] = std::move(*value);
        else
            unreadable.insert(std::move(key));
    }
    return rc;
}

// The rows of a file other than the store in use (a kept copy, a damaged file), read through SQLite
// without changing it. Empty when nothing opens.
ValueMap ReadFile(const std::filesystem::path& file, const PrefsCipher& cipher) {
    ValueMap values;
    KeySet unreadable;
    sqlite3* db = nullptr;
    // Nothing read here needs to reach the disk, not even the journal's replay.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK)
        ReadRows(db, cipher, values, unreadable);
    sqlite3_close_v2(db);
    return values;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// Rows of a damaged file: a scratch copy gets its header string back and, in turn, each kind of first
// page a store can have (a flipped bit there hides every table), and the reading that yields most wins.
// Only values that open under the key are taken, so a wrong guess cannot produce a wrong value.
ValueMap RecoverRows(const std::filesystem::path& damaged, const PrefsCipher& cipher) {
    ValueMap best;
    auto bytes = ReadBytes(damaged);
    if (!bytes || bytes->size() < 512) return best;
    auto wal = ReadBytes(damaged.string() + "-wal");
    const std::filesystem::path scratch = damaged.string() + ".recover";
    std::error_code ec;
    for (int pageKind : {-1, 0x0D, 0x05}) {
        std::string copy = *bytes;
        copy.replace(0, kHeaderMagic.size(), kHeaderMagic);
        if (pageKind >= 0) copy[100] = static_cast<char>(pageKind);
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(scratch.string() + suffix, ec);
        if (!WriteBytes(scratch, copy) || (wal && !WriteBytes(scratch.string() + "-wal", *wal))) break;
        ValueMap found = ReadFile(scratch, cipher);
        if (found.size() > best.size()) best = std::move(found);
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(scratch.string() + suffix, ec);
    return best;
}

struct Store {
    std::mutex mutex;
    bool opened = false;  // an open was attempted since the last close
    sqlite3* db = nullptr;
    std::filesystem::path path;
    std::optional<PrefsCipher> cipher;
    ValueMap values;
    KeySet dirty;       // changed or deleted since the last save
    KeySet unreadable;  // rows that did not open; kept as they are until the game really sets them
    ValueMap handedOut;  // the default each unreadable key was last read with
    bool wipe = false;   // DeleteAll since the last save
    bool memoryOnlyReported = false;
    bool readOnlyReported = false;
    PlayerPrefs::Status status;

    // No flush here: nothing is written that was not saved. No logging either: the log may already
    // be gone at exit.
    ~Store() {
        if (db) sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "cannot open database"; }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    void CloseDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opening an existing store writes nothing; only a new or older file gets its layout set up.
    OpenResult OpenDb(std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = Error();
            CloseDb();
            return OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // Look before writing anything: a file that is no database, or a database of some other
        // program, is left byte for byte as it was.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        int tables = 0, ours = 0;
        {
            Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
            if (!list.Ok()) return Fail(list.Rc(), why);
            while ((rc = sqlite3_step(*list)) == SQLITE_ROW) {
                ++tables;
                auto* name = reinterpret_cast<const char*>(sqlite3_column_text(*list, 0));
                if (name && std::string_view(name) == "prefs") ours = 1;
            }
            if (rc != SQLITE_DONE) return Fail(rc, why);
        }
        int version = 0;
        if (tables > 0) {
            Statement check(db, "SELECT key, value FROM prefs LIMIT 0");
            if (!ours || !check.Ok()) {
                why = "not a preference store";
                CloseDb();
                return OpenResult::Damaged;
            }
            Statement ask(db, "PRAGMA user_version");
            if (ask.Ok() && sqlite3_step(*ask) == SQLITE_ROW) version = sqlite3_column_int(*ask, 0);
            if (version > kSchemaVersion) {
                why = "written by a newer version (" + std::to_string(version) + ")";
                CloseDb();
                return OpenResult::Failed;
            }
        }
        if (!Exec("PRAGMA synchronous=FULL")) return Fail(sqlite3_errcode(db), why);
        if (version == kSchemaVersion) return OpenResult::Ok;
        const char* steps[] = {
            "PRAGMA journal_mode=WAL",
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID",
            "PRAGMA user_version=1",
        };
        static_assert(kSchemaVersion == 1, "update the user_version step");
        for (const char* sql : steps) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, why);
        }
        return OpenResult::Ok;
    }

    OpenResult Fail(int rc, std::string& why) {
        why = Error();
        CloseDb();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    // Keeps a damaged file (and its journal) under a new name so that nothing is overwritten.
    bool MoveAside(std::string& aside) {
        std::error_code ec;
        for (int n = 1; n < 100000; ++n) {
            std::filesystem::path candidate = path.string() + ".corrupt-" + std::to_string(n);
            if (std::filesystem::exists(candidate, ec) || std::filesystem::exists(candidate.string() + "-wal", ec))
                continue;
            std::filesystem::rename(path, candidate, ec);
            if (ec) return false;
            for (const char* suffix : {"-wal", "-journal"}) {
                std::filesystem::path side = path.string() + suffix;
                if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, candidate.string() + suffix, ec);
            }
            std::filesystem::remove(path.string() + "-shm", ec);
            aside = candidate.string();
            return true;
        }
        return false;
    }

    // A copy of the store as it was just loaded, through SQLite's backup so that it is consistent
    // even with a journal beside it; the older copy moves down one generation.
    void KeepGoodCopy() {
        // Named per process: two programs may start on one store (the lock is the program's, not ours).
        const std::filesystem::path fresh = path.string() + ".good-new-" + std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::remove(fresh, ec);
        sqlite3* copy = nullptr;
        int rc = sqlite3_open_v2(fresh.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The copy only becomes the kept one by its rename; a crash before that leaves the older copies.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main")) {
                rc = sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            } else {
                rc = sqlite3_errcode(copy);
            }
        }
        sqlite3_close_v2(copy);
        if (rc == SQLITE_OK) {
            // An older generation that is missing (none yet, or another program just moved it) is no fault.
            for (int n = kGoodCopies; n > 1; --n)
                std::filesystem::rename(PlayerPrefs::GoodCopyPath(path, n - 1), PlayerPrefs::GoodCopyPath(path, n), ec);
            ec.clear();
            std::filesystem::rename(fresh, PlayerPrefs::GoodCopyPath(path, 1), ec);
        }
        if (rc != SQLITE_OK || ec) {
            Log::Warning("PlayerPrefs: could not keep a copy of " + path.string());
            std::filesystem::remove(fresh, ec);
        }
    }

    // After the damaged file went aside: the newest kept copy that opens, then every row of the damaged
    // file that still opens (newer than any copy) on top. All of it reaches the new file with the next save.
    void Rebuild(const std::string& aside) {
        ValueMap rebuilt;
        for (int n = 1; n <= kGoodCopies && rebuilt.empty(); ++n)
            rebuilt = ReadFile(PlayerPrefs::GoodCopyPath(path, n), *cipher);
        const bool fromCopy = !rebuilt.empty();
        ValueMap rows = RecoverRows(aside, *cipher);
        // Whatever was read before the damage showed counts as rows of the damaged file too.
        rows.merge(values);
        for (auto& [key, value] : rows) rebuilt.insert_or_assign(key, std::move(value));
        values = std::move(rebuilt);
        for (const auto& entry : values) dirty.insert(entry.first);
        if (values.empty()) {
            status.startedEmpty = true;
            return;
        }
        status.rebuilt = true;
        Log::Warning("PlayerPrefs: rebuilt " + std::to_string(values.size()) + " values" +
                     (fromCopy ? " from the kept copy and the damaged file" : " from the damaged file"));
    }

    bool OpenAt(const std::filesystem::path& file) {
        opened = true;
        path = file;
        memoryOnlyReported = false;
        readOnlyReported = false;
        status = {};
        if (path.empty()) {
            status.problem = "no data folder";
            return false;
        }

        cipher.emplace(Settings::HexBytes(Settings::kPrefsKey, ORBVORTEX_PREFS_KEY_DEFAULT, PrefsCipher::kKeySize));
        if (!cipher->Valid()) {
            Log::Error("PlayerPrefs: no usable key; preferences are kept in memory only");
            status.problem = "no usable key";
            path.clear();
            return false;
        }

        std::string why;
        OpenResult result = OpenDb(why);
        if (result == OpenResult::Ok) {
            int rc = ReadRows(db, *cipher, values, unreadable);
            if (rc != SQLITE_DONE) {
                why = Error();
                CloseDb();
                result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
            }
        }
        if (result == OpenResult::Damaged) {
            std::string aside;
            if (!MoveAside(aside)) {
                Log::Error("PlayerPrefs: " + path.string() + " is damaged (" + why +
                           ") and could not be moved aside; preferences are kept in memory only");
                status.problem = path.string() + " is damaged and could not be moved aside";
                path.clear();
                return false;
            }
            Log::Error("PlayerPrefs: " + path.string() + " is damaged (" + why + "); kept it as " + aside +
                       " and started a new store");
            unreadable.clear();
            result = OpenDb(why);
            if (result == OpenResult::Ok) {
                status.onDisk = true;
                Rebuild(aside);
                status.problem = "the saved file was damaged; it was kept as " + aside;
                return true;
            }
        }
        if (result != OpenResult::Ok) {
            Log::Error("PlayerPrefs: cannot open " + path.string() + " (" + why +
                       "); preferences are kept in memory only");
            status.problem = "cannot open " + path.string() + ": " + why;
            path.clear();
            return false;
        }
        status.onDisk = true;
        status.unreadable = static_cast<int>(unreadable.size());
        if (unreadable.empty()) {
            if (!values.empty()) KeepGoodCopy();
            return true;
        }
        const size_t total = values.size() + unreadable.size();
        std::string names;
        int listed = 0;
        for (const std::string& key : unreadable) {
            if (++listed > 8) {
                names += ", ...";
                break;
            }
            names += (names.empty() ? "" : ", ") + key;
        }
        if (unreadable.size() * 2 > total) {
            status.readOnly = true;
            status.problem = std::to_string(unreadable.size()) + " of " + std::to_string(total) +
                             " saved values do not open: the file was sealed under another key";
            Log::Error("PlayerPrefs: " + status.problem + "; it is read-only for this run and nothing is saved");
        } else {
            Log::Error("PlayerPrefs: " + std::to_string(unreadable.size()) +
                       " stored values are damaged or sealed under another key; they read as absent and are kept "
                       "as they are (" + names + ")");
        }
        return true;
    }

    void EnsureOpen() {
        if (opened) return;
        auto dir = DataDir::Ensure();  // logs its own failure
        OpenAt(dir ? *dir / PlayerPrefs::kFileName : std::filesystem::path());
        if (!dir) status.problem = "cannot use the data folder " + DataDir::Path().string();
    }

    bool Flush() {
        if (dirty.empty() && !wipe) return true;
        if (status.readOnly) {
            if (!readOnlyReported)
                Log::Error("PlayerPrefs: the store is read-only for this run; changes are kept in memory only");
            readOnlyReported = true;
            return false;
        }
        if (!db) {
            if (!memoryOnlyReported)
                Log::Error("PlayerPrefs: no store on disk; preferences are kept in memory only");
            memoryOnlyReported = true;
            return false;
        }
        // Seal first, so that a failure leaves no transaction half written.
        std::vector<std::pair<const std::string*, std::optional<std::vector<uint8_t>>>> writes;
        writes.reserve(dirty.size());
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) {
                writes.emplace_back(&key, std::nullopt);
                continue;
            }
            auto sealed = cipher->Seal(key, Encode(it->second));
            if (!sealed) {
                Log::Error("PlayerPrefs: could not save: no random source for sealing");
                return false;
            }
            writes.emplace_back(&key, std::move(sealed));
        }

        auto fail = [this](const std::string& why) {
            Log::Error("PlayerPrefs: could not save to " + path.string() + ": " + why);
            Exec("ROLLBACK");
            return false;
        };
        if (!Exec("BEGIN IMMEDIATE")) return fail(Error());
        if (wipe && !Exec("DELETE FROM prefs")) return fail(Error());
        Statement put(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
        Statement del(db, "DELETE FROM prefs WHERE key = ?1");
        if (!put.Ok() || !del.Ok()) return fail(Error());
        for (auto& [key, sealed] : writes) {
            sqlite3_stmt* stmt = sealed ? *put : *del;
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
            if (sealed)
                sqlite3_bind_blob(stmt, 2, sealed->data(), static_cast<int>(sealed->size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_DONE) return fail(Error());
        }
        if (!Exec("COMMIT")) return fail(Error());
        dirty.clear();
        wipe = false;
        return true;
    }

    void Close() {
        if (opened) Flush();
        CloseDb();
        opened = false;
        path.clear();
        cipher.reset();
        values.clear();
        dirty.clear();
        unreadable.clear();
        handedOut.clear();
        wipe = false;
        status = {};
    }

    const Value* Find(std::string_view key) {
        EnsureOpen();
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    // A read that fell back to its default; remembered for rows that did not open.
    void HandedOut(std::string_view key, Value defaultValue) {
        if (auto it = unreadable.find(key); it != unreadable.end()) handedOut.insert_or_assign(*it, std::move(defaultValue));
    }

    void Set(std::string_view key, Value value) {
        if (key.size() > PlayerPrefs::kMaxKeyBytes) {
            Log::Error("PlayerPrefs: key longer than " + std::to_string(PlayerPrefs::kMaxKeyBytes) + " bytes ignored");
            return;
        }
        if (auto* text = std::get_if<std::string>(&value); text && text->size() >= PlayerPrefs::kMaxValueBytes) {
            Log::Error("PlayerPrefs: value of \"" + std::string(key) + "\" too long; not stored");
            return;
        }
        EnsureOpen();
        if (auto row = unreadable.find(key); row != unreadable.end()) {
            // Writing back the default the row read as is no choice of the game's: the row stays.
            auto given = handedOut.find(key);
            if (given != handedOut.end() && Same(given->second, value)) return;
            if (given != handedOut.end()) handedOut.erase(given);
            unreadable.erase(row);
        }
        auto it = values.find(key);
        if (it != values.end()) {
            if (Same(it->second, value)) return;
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        if (!dirty.contains(key)) dirty.emplace(key);
    }

    void Forget(std::string_view key) {
        if (auto row = unreadable.find(key); row != unreadable.end()) unreadable.erase(row);
        if (auto given = handedOut.find(key); given != handedOut.end()) handedOut.erase(given);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

template <typename T>
T GetTyped(std::string_view key, T defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const Value* value = store.Find(key);
    if (!value) {
        store.HandedOut(key, Value(defaultValue));
        return defaultValue;
    }
    const T* typed = std::get_if<T>(value);
    return typed ? *typed : defaultValue;
}

template <typename T>
void SetTyped(std::string_view key, T value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Set(key, Value(std::move(value)));
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { SetTyped<int32_t>(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return GetTyped<int32_t>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { SetTyped(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetTyped(key, defaultValue); }
void PlayerPrefs::SetBool(std::string_view key, bool value) { SetTyped(key, value); }
bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) { return GetTyped(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { SetTyped(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetTyped(key, std::string(defaultValue));
}
void PlayerPrefs::SetInt64(std::string_view key, int64_t value) { SetTyped(key, value); }
int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t defaultValue) { return GetTyped(key, defaultValue); }
void PlayerPrefs::SetDouble(std::string_view key, double value) { SetTyped(key, value); }
double PlayerPrefs::GetDouble(std::string_view key, double defaultValue) { return GetTyped(key, defaultValue); }

PlayerPrefs::Snapshot PlayerPrefs::All() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    return Snapshot(store.values.begin(), store.values.end());
}

void PlayerPrefs::SetAll(const Snapshot& values) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    for (const auto& [key, value] : values) store.Set(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (key.size() > kMaxKeyBytes) return;
    store.EnsureOpen();
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
    store.Forget(key);
    // Also when absent in memory: an unreadable row of that name goes too.
    if (!store.dirty.contains(key)) store.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    store.values.clear();
    store.dirty.clear();
    store.unreadable.clear();
    store.handedOut.clear();
    store.wipe = true;
}

bool PlayerPrefs::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    return store.Flush();
}

bool PlayerPrefs::Open(const std::filesystem::path& path) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Close();
    return store.OpenAt(path);
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Close();
}

std::filesystem::path PlayerPrefs::StorePath() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.db ? store.path : std::filesystem::path();
}

}  // namespace engine

namespace engine {

PlayerPrefs::Status PlayerPrefs::GetStatus() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureOpen();
    return store.status;
}

std::filesystem::path PlayerPrefs::GoodCopyPath(const std::filesystem::path& store, int generation) {
    return store.string() + ".good-" + std::to_string(generation);
}

}  // namespace engine
