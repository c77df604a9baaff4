/*
 * Both classes undo in their destructor what their constructor changed, so the surroundings are
 * restored even when a failed assertion returns early. ReadAll and WriteAll move whole files as
 * raw bytes.
 */
#pragma once
// Small fixtures shared by the platform tests: a scratch directory and a scoped environment value.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace ovtest {

class TestDir {
public:
    TestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ov-platform-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern then holds the real path. If it
        // fails, mPath stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) mPath = pattern;
    }
    ~TestDir() {
        std::error_code ec;
        // The error_code overload reports file errors without throwing, which a destructor must
        // not do.
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(std::string_view name) const { return mPath / std::filesystem::path(name); }

private:
    std::filesystem::path mPath;
};

// Sets (or with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : mName(name) {
        // Copied at once, because the pointer from getenv may not survive the setenv below. Nested
        // objects for one name unwind in reverse order, each restoring what it found.
        if (const char* old = getenv(name)) mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld)
            setenv(mName.c_str(), mOld->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

}  // namespace ovtest
