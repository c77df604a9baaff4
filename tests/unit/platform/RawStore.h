/*
 * Opens its own SQLite connection to an existing preference file and works on the prefs table
 * directly, so values are seen and written as the raw bytes of the table.
 */
#pragma once
// Direct SQLite access to a preference file, to look at or damage what the store wrote.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovtest {

class RawStore {
public:
    explicit RawStore(const std::filesystem::path& path) {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
        if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.string());
    }
    ~RawStore() { sqlite3_close_v2(mDb); }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    std::map<std::string, std::vector<uint8_t>> Rows() {
        std::map<std::string, std::vector<uint8_t>> rows;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(mDb, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 1));
            int size = sqlite3_column_bytes(stmt, 1);
            // SQLite returns a null pointer for a zero-length blob, which becomes an empty vector
            // here. The bytes are copied because the next step invalidates the pointers.
            rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    void SetBlob(const std::string& key, const std::vector<uint8_t>& value) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(mDb, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        // The result is kept so that the statement can be finalized before the throw and does not
        // leak.
        int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(mDb));
    }

    // Runs one or more statements separated by semicolons; with no callback, result rows are
    // dropped.
    void Exec(const std::string& sql) {
        if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(mDb));
    }

private:
    sqlite3* mDb = nullptr;
};

}  // namespace ovtest
