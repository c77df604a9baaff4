// Opens damaged preference files. The input is either a list of byte edits (offset high, offset low,
// xor mask) applied to a real store made once at start, or, after a leading 'R', a whole file.
// Whatever the damage, every value must read back as written or as absent.
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kKeys = 40;

struct Fixture {
    std::filesystem::path dir, store;
    std::string pristine;

    Fixture() {
        engine::Log::SetConsoleEnabled(false);
        // Every input saves: in memory-backed storage the syncs cost nothing and the fuzzer runs at its pace.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                     : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ov-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = dir / "prefs.sqlite";
        engine::PlayerPrefs::Open(store);
        for (int i = 0; i < kKeys; ++i) {
            std::string k = std::to_string(i);
            engine::PlayerPrefs::SetInt("i" + k, i * 31);
            engine::PlayerPrefs::SetString("s" + k, std::string(static_cast<size_t>(i), 'a' + i % 26));
            engine::PlayerPrefs::SetDouble("d" + k, i / 7.0);
        }
        engine::PlayerPrefs::Close();
        std::ifstream in(store, std::ios::binary);
        pristine.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~Fixture() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }
};

void Check(bool ok) {
    if (!ok) {
        std::fprintf(stderr, "prefs fuzz: a damaged store returned a wrong value\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = Fixture::Get();
    std::string file;
    if (size > 0 && data[0] == 'R') {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file = f.pristine;
        for (size_t i = 0; i + 2 < size && !file.empty(); i += 3) {
            size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % file.size();
            file[at] = static_cast<char>(file[at] ^ data[i + 2]);
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir, ec)) std::filesystem::remove(entry.path(), ec);
    {
        std::ofstream out(f.store, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }

    engine::PlayerPrefs::Open(f.store);
    for (int i = 0; i < kKeys; ++i) {
        std::string k = std::to_string(i);
        int v = engine::PlayerPrefs::GetInt("i" + k, -1);
        Check(v == -1 || v == i * 31);
        std::string s = engine::PlayerPrefs::GetString("s" + k, "?");
        Check(s == "?" || s == std::string(static_cast<size_t>(i), 'a' + i % 26));
        double d = engine::PlayerPrefs::GetDouble("d" + k, -1.0);
        Check(d == -1.0 || d == i / 7.0);
    }
    engine::PlayerPrefs::SetInt("written", 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return 0;
}
