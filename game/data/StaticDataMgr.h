#pragma once
#include "game/data/DataTable.h"
#include "game/data/GuideData.h"
#include "game/data/IAPData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/LockData.h"
#include "game/data/StringsData.h"
#include "game/data/TaskStepData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace StaticData {

// The seven data tables, loaded once per run and read-only afterwards. Callers read the public
// tables directly: mLevelDataMap.ContainsKey(id) then mLevelDataMap[id], Find(id), or a walk in
// file order.
class StaticDataMgr {
public:
    // Bytes of a packaged resource by its path under the resource root ("Xml/Level.bytes").
    using BytesLoader = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;

    enum class TableResult {
        Done,     // read to the end of the stream (a cut-off last record is dropped)
        Ended,    // an input failure ended this table; the load goes on
        Stopped,  // a failure that ends the whole load: duplicate id, array over capacity,
                  // missing resource, undecryptable file
    };

    // The single manager, created empty on first use.
    static StaticDataMgr& mInstance();

    DataTable<GuideData> mGuideDataMap;
    DataTable<IAPData> mIAPDataMap;
    DataTable<ItemData> mItemDataMap;
    DataTable<LevelData> mLevelDataMap;
    DataTable<LockData> mLockDataMap;
    DataTable<StringsData> mStringsDataMap;
    DataTable<TaskStepData> mTaskStepDataMap;

    // Loads the seven tables in order; false when a failure stopped the load (the tables after it
    // stay empty). Called once per run.
    bool LoadData();

    // The decrypted record stream of one table file ("Level.bytes"), or nothing (logged).
    std::optional<std::vector<uint8_t>> OpenBinDataFile(std::string_view filename);

    // Reads one table file into dic; process, when given, sees each record after it is stored.
    template <class ClassType>
    TableResult LoadDataBinWorker(std::string_view filename, DataTable<ClassType>& dic,
                                  const std::function<void(const ClassType&)>& process = nullptr);

    // The worker's core on a table file's encrypted bytes.
    template <class ClassType>
    static TableResult LoadDataFromBytes(std::string_view filename, std::span<const uint8_t> fileBytes,
                                         DataTable<ClassType>& dic,
                                         const std::function<void(const ClassType&)>& process = nullptr);

    // The worker's core on a decrypted record stream.
    template <class ClassType>
    static TableResult ReadRecords(std::string_view filename, std::span<const uint8_t> stream,
                                   DataTable<ClassType>& dic,
                                   const std::function<void(const ClassType&)>& process = nullptr);

    // Empties every table.
    void Clear();

    // Where table files come from: the packaged resources (engine::Resources::LoadBytes) unless
    // replaced; an empty loader goes back to them.
    static void SetBytesLoader(BytesLoader loader);
    // A loader that reads resources as files under root (tools, tests).
    static BytesLoader DirectoryLoader(std::filesystem::path root);

    // "Level.bytes" -> "Xml\Level", the table's resource name.
    static std::string ResourceName(std::string_view filename);
    // "Xml\Level" -> "Xml/Level.bytes", the loader's path of that resource.
    static std::string LoaderPath(std::string_view resourceName);

private:
    static BytesLoader sBytesLoader;
};

}  // namespace StaticData
