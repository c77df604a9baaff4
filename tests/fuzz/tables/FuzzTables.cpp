// Table files and record streams from arbitrary bytes. The first byte picks the table (low three
// bits, modulo 7) and the path (next two bits): 0 the record readers on a plain stream, 1 one table
// file through decryption, 2 the whole load with the rest served as every table file.
#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace StaticData;

template <class T>
void One(int path, std::span<const uint8_t> data, DataTable<T>& table) {
    const char* name = "Fuzz.bytes";
    if (path == 0)
        StaticDataMgr::ReadRecords<T>(name, data, table);
    else
        StaticDataMgr::LoadDataFromBytes<T>(name, data, table);
    // Whatever was stored must be readable.
    for (const T& record : table) (void)table[record.mID];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const int kind = (bytes[0] & 7) % 7;
    const int path = (bytes[0] >> 3) & 3;
    std::span<const uint8_t> data(bytes + 1, size - 1);

    StaticDataMgr mgr;
    if (path >= 2) {
        StaticDataMgr::SetBytesLoader([data](std::string_view) { return std::vector<uint8_t>(data.begin(), data.end()); });
        mgr.LoadData();
        StaticDataMgr::SetBytesLoader(nullptr);
        return 0;
    }
    switch (kind) {
        case 0: One(path, data, mgr.mGuideDataMap); break;
        case 1: One(path, data, mgr.mIAPDataMap); break;
        case 2: One(path, data, mgr.mItemDataMap); break;
        case 3: One(path, data, mgr.mLevelDataMap); break;
        case 4: One(path, data, mgr.mLockDataMap); break;
        case 5: One(path, data, mgr.mStringsDataMap); break;
        case 6: One(path, data, mgr.mTaskStepDataMap); break;
    }
    return 0;
}
