/*
 * Fills the data tables from encrypted files: a file name becomes a resource path, the loader in
 * sBytesLoader yields the bytes, FileDes decrypts them and ReadRecords parses them record by
 * record into a DataTable. A Stopped result aborts the whole load, while Done and Ended let it go
 * on to the next table. The loader and the decryption state are static and shared, so a
 * replacement loader has to be set before LoadData, and each decryption is paired with a
 * CloseStream.
 */
#include "game/data/StaticDataMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/BinaryReader.h"
#include "game/data/FileDes.h"
#include "game/data/FolderCfg.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace StaticData {

using StaticDataTool::FileDes;

namespace {

// Table files are a few kilobytes; anything this large is not one.
constexpr uintmax_t kMaxTableFileBytes = 16u << 20;

std::optional<std::vector<uint8_t>> PackagedResource(std::string_view path) {
    return engine::Resources::LoadBytes(path);
}

}  // namespace

StaticDataMgr::BytesLoader StaticDataMgr::sBytesLoader = PackagedResource;

StaticDataMgr& StaticDataMgr::mInstance() {
    static StaticDataMgr instance;
    return instance;
}

void StaticDataMgr::SetBytesLoader(BytesLoader loader) {
    // Keeps sBytesLoader callable at all times, since calling an empty std::function throws.
    sBytesLoader = loader ? std::move(loader) : BytesLoader(PackagedResource);
}

StaticDataMgr::BytesLoader StaticDataMgr::DirectoryLoader(std::filesystem::path root) {
    // The lambda owns its copy of root, so the loader may outlive the path it was made from.
    return [root = std::move(root)](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        const std::filesystem::path file = root / std::filesystem::path(path);
        std::error_code ec;
        // The error_code overload turns a missing file into an empty result instead of an
        // exception.
        const uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return std::nullopt;
        // Checked before anything is read, so an oversized file never reaches memory. The limit is
        // 16 * 1,048,576 = 16,777,216 bytes, and a file of exactly that size still passes.
        if (size > kMaxTableFileBytes) {
            engine::Log::Error("StaticDataMgr: " + file.string() + " is too large for a table file");
            return std::nullopt;
        }
        // Binary mode matters on Windows, where text mode would alter line-ending bytes inside the
        // ciphertext.
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
}

// The extension is removed by length alone, so filename has to end in ".bytes": "Level.bytes" has
// 11 characters, 6 are dropped and "Level" remains. A name shorter than 6 characters yields just
// the folder prefix.
std::string StaticDataMgr::ResourceName(std::string_view filename) {
    static constexpr std::string_view kExtension = ".bytes";
    std::string_view stem = filename.size() >= kExtension.size()
                                ? filename.substr(0, filename.size() - kExtension.size())
                                : std::string_view();
    return std::string(FolderCfg::BinPath) + std::string(stem);
}

// Forward slashes work as separators on every platform, whereas a backslash is an ordinary file
// name character on POSIX systems.
std::string StaticDataMgr::LoaderPath(std::string_view resourceName) {
    std::string path(resourceName);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path + ".bytes";
}

// LoadData does not call this itself; a repeated load into filled tables stops at the first id
// that is already stored.
void StaticDataMgr::Clear() {
    mGuideDataMap.Clear();
    mIAPDataMap.Clear();
    mItemDataMap.Clear();
    mLevelDataMap.Clear();
    mLockDataMap.Clear();
    mStringsDataMap.Clear();
    mTaskStepDataMap.Clear();
}

// A missing resource and a failed decryption both come back as nullopt. The decryptor may stay
// open afterwards, so the caller has to call FileDes::CloseStream once it is done.
std::optional<std::vector<uint8_t>> StaticDataMgr::OpenBinDataFile(std::string_view filename) {
    const std::string resource = ResourceName(filename);
    std::optional<std::vector<uint8_t>> bytes = sBytesLoader(LoaderPath(resource));
    if (!bytes) {
        engine::Log::Error("StaticDataMgr: missing table resource " + resource);
        return std::nullopt;
    }
    return FileDes::DecryptDataToStream(*bytes);
}

// Records are added one at a time, so those stored before a failure stay in dic whatever result is
// returned.
template <class ClassType>
StaticDataMgr::TableResult StaticDataMgr::ReadRecords(std::string_view filename, std::span<const uint8_t> stream,
                                                      DataTable<ClassType>& dic,
                                                      const std::function<void(const ClassType&)>& process) {
    BinaryReader reader(stream);
    const std::string name(filename);
    for (;;) {
        // A new object each round, because the previous one was moved into the table and its
        // fields must not leak into this record.
        ClassType record;
        record.ReadFromStream(reader);
        // The status is checked before Add, so a partly read record never enters the table.
        switch (reader.GetStatus()) {
            case BinaryReader::Status::Ok: break;
            case BinaryReader::Status::EndOfStream:
                // Also the normal end: the read of the next record's id finds no bytes.
                engine::Log::Info(name + "Load Data Done");
                return TableResult::Done;
            case BinaryReader::Status::Malformed:
                engine::Log::Warning(name + ": " + reader.Error());
                return TableResult::Ended;
            case BinaryReader::Status::OverCapacity:
                // The id comes first in every record, so it is known here.
                engine::Log::Error(name + ": " + reader.Error() + " in the record with id " +
                                   std::to_string(record.mID));
                return TableResult::Stopped;
        }
        // Taken before the move so that the lines below do not depend on a moved-from record.
        const uint16_t id = record.mID;
        if (!dic.Add(std::move(record))) {
            engine::Log::Error(name + ": the id " + std::to_string(id) + " is already in the table");
            return TableResult::Stopped;
        }
        // The callback gets the stored record, looked up again by id, because the local one has
        // been moved from.
        if (process) process(*dic.Find(id));
    }
}

template <class ClassType>
StaticDataMgr::TableResult StaticDataMgr::LoadDataFromBytes(std::string_view filename,
                                                            std::span<const uint8_t> fileBytes,
                                                            DataTable<ClassType>& dic,
                                                            const std::function<void(const ClassType&)>& process) {
    std::optional<std::vector<uint8_t>> stream = FileDes::DecryptDataToStream(fileBytes);
    // ReadRecords works on a view of these bytes, so stream has to stay alive until it returns.
    TableResult result = stream ? ReadRecords(filename, *stream, dic, process) : TableResult::Stopped;
    FileDes::CloseStream();
    return result;
}

template <class ClassType>
StaticDataMgr::TableResult StaticDataMgr::LoadDataBinWorker(std::string_view filename, DataTable<ClassType>& dic,
                                                            const std::function<void(const ClassType&)>& process) {
    std::optional<std::vector<uint8_t>> stream = OpenBinDataFile(filename);
    TableResult result = stream ? ReadRecords(filename, *stream, dic, process) : TableResult::Stopped;
    // Runs on the failure path too, so no decryptor is left over from a table that could not be
    // opened.
    FileDes::CloseStream();
    return result;
}

bool StaticDataMgr::LoadData() {
    auto stopped = [](std::string_view filename) {
        engine::Log::Error("StaticDataMgr.LoadData: stopped at " + std::string(filename) +
                           "; the tables after it stay empty");
        return false;
    };
    // Only Stopped ends the sequence. If Item.bytes turns out malformed halfway, its earlier
    // records are kept and Level.bytes is still loaded.
    if (LoadDataBinWorker("Guide.bytes", mGuideDataMap) == TableResult::Stopped) return stopped("Guide.bytes");
    if (LoadDataBinWorker("IAP.bytes", mIAPDataMap) == TableResult::Stopped) return stopped("IAP.bytes");
    if (LoadDataBinWorker("Item.bytes", mItemDataMap) == TableResult::Stopped) return stopped("Item.bytes");
    if (LoadDataBinWorker("Level.bytes", mLevelDataMap) == TableResult::Stopped) return stopped("Level.bytes");
    if (LoadDataBinWorker("Lock.bytes", mLockDataMap) == TableResult::Stopped) return stopped("Lock.bytes");
    if (LoadDataBinWorker("Strings.bytes", mStringsDataMap) == TableResult::Stopped) return stopped("Strings.bytes");
    if (LoadDataBinWorker("TaskStep.bytes", mTaskStepDataMap) == TableResult::Stopped)
        return stopped("TaskStep.bytes");

    // Load check: the first task step, read once more straight from its file.
    std::optional<std::vector<uint8_t>> stream = OpenBinDataFile("TaskStep.bytes");
    if (!stream) {
        FileDes::CloseStream();
        return stopped("TaskStep.bytes");
    }
    BinaryReader reader(*stream);
    TaskStepData first;
    first.ReadFromStream(reader);
    // An incomplete first record only causes a warning; LoadData still returns true, because the
    // tables are already filled by now.
    if (reader.Good())
        engine::Log::Info(first.ToString());
    else
        engine::Log::Warning("TaskStep.bytes: no complete first record to check");
    FileDes::CloseStream();
    engine::Log::Info("EndReadData");
    engine::Log::Info("Read All Data Done!");
    return true;
}

// The template bodies are in this source file, so other sources can link only against the record
// types instantiated here. A new table type needs its own line below, or its calls from elsewhere
// end in unresolved symbols.
#define OV_TABLE_TYPE(T)                                                                                   \
    template StaticDataMgr::TableResult StaticDataMgr::ReadRecords<T>(                                     \
        std::string_view, std::span<const uint8_t>, DataTable<T>&, const std::function<void(const T&)>&);  \
    template StaticDataMgr::TableResult StaticDataMgr::LoadDataFromBytes<T>(                               \
        std::string_view, std::span<const uint8_t>, DataTable<T>&, const std::function<void(const T&)>&);  \
    template StaticDataMgr::TableResult StaticDataMgr::LoadDataBinWorker<T>(std::string_view, DataTable<T>&, \
                                                                            const std::function<void(const T&)>&);
OV_TABLE_TYPE(GuideData)
OV_TABLE_TYPE(IAPData)
OV_TABLE_TYPE(ItemData)
OV_TABLE_TYPE(LevelData)
OV_TABLE_TYPE(LockData)
OV_TABLE_TYPE(StringsData)
OV_TABLE_TYPE(TaskStepData)
#undef OV_TABLE_TYPE

}  // namespace StaticData
