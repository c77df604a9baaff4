/*
 * Runs StaticDataMgr against encrypted tables held in memory and checks which records survive each
 * kind of damage. A bytes loader set by the fixture answers the manager's requests from mFiles;
 * tests change an entry there before calling LoadData, then compare map sizes and captured log
 * lines. Damage that only cuts a table short costs that table its tail and the load goes on, while
 * a duplicate id, an oversized array, a missing resource or a refused key ends the load. The
 * loader and the keys are shared static state, so the fixture resets both after each test.
 */
#include "TableFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/FileDes.h"
#include "game/data/StaticDataMgr.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace StaticData;
using engine::LogCapture;
using engine::LogLevel;
using tabletest::Bytes;

// Serves table files from memory under their loader paths ("Xml/Level.bytes").
class StaticDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Assigns every good table again, so a second call also repairs tables that a test has
        // damaged or erased.
        for (auto& [kind, plain] : tabletest::GoodPlainTables()) mFiles[kind] = tabletest::Encrypt(plain);
        // The loader captures this and is stored statically, so it must be removed before the
        // fixture is destroyed; TearDown does that.
        StaticDataMgr::SetBytesLoader([this](std::string_view path) -> std::optional<Bytes> {
            // Noted before the lookup, so requests for missing tables are recorded as well.
            mRequested.emplace_back(path);
            for (auto& [kind, bytes] : mFiles)
                if (path == "Xml/" + kind + ".bytes") return bytes;
            return std::nullopt;
        });
    }
    void TearDown() override {
        StaticDataMgr::SetBytesLoader(nullptr);
        StaticDataTool::FileDes::SetKeys(std::nullopt);
    }

    // Map sizes in load order: Guide, IAP, Item, Level, Lock, Strings, TaskStep. After a load that
    // stopped early, the zeros at the end are the tables that were not reached.
    std::vector<size_t> Sizes() const {
        return {mMgr.mGuideDataMap.size(), mMgr.mIAPDataMap.size(),  mMgr.mItemDataMap.size(),
                mMgr.mLevelDataMap.size(), mMgr.mLockDataMap.size(), mMgr.mStringsDataMap.size(),
                mMgr.mTaskStepDataMap.size()};
    }

    std::map<std::string, Bytes> mFiles;
    std::vector<std::string> mRequested;
    StaticDataMgr mMgr;
};

TEST_F(StaticDataMgrTest, LoadsAllTablesInOrderWithTheirConsoleLines) {
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_EQ(Sizes(), (std::vector<size_t>{2, 1, 2, 3, 1, 2, 2}));
    // TaskStep is requested twice, yet its map holds two records above, so the second pass adds
    // nothing to it.
    EXPECT_EQ(mRequested, (std::vector<std::string>{"Xml/Guide.bytes", "Xml/IAP.bytes", "Xml/Item.bytes",
                                                    "Xml/Level.bytes", "Xml/Lock.bytes", "Xml/Strings.bytes",
                                                    "Xml/TaskStep.bytes", "Xml/TaskStep.bytes"}));
    std::vector<std::string> info;
    for (const auto& line : cap.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        info.push_back(line.text);
    }
    // The order matters. The StartSetMax groups come before the Item line because each item logs
    // its limit while being read; the two items have limits 2 and 1.
    const std::vector<std::string> expected = {
        "Guide.bytesLoad Data Done", "IAP.bytesLoad Data Done", "StartSetMax", "2", "EndSetMax", "StartSetMax", "1",
        "EndSetMax", "Item.bytesLoad Data Done", "Level.bytesLoad Data Done", "Lock.bytesLoad Data Done",
        "Strings.bytesLoad Data Done", "TaskStep.bytesLoad Data Done",
        "TaskA LevelFinish 3 TextPage 301 30 LevelFinish", "EndReadData", "Read All Data Done!"};
    EXPECT_EQ(info, expected);
    EXPECT_FALSE(StaticDataTool::FileDes::IsStreamOpen());
}

TEST_F(StaticDataMgrTest, TablesKeepFileOrderAndLookUpById) {
    ASSERT_TRUE(mMgr.LoadData());
    std::vector<uint16_t> levelIds;
    for (const LevelData& level : mMgr.mLevelDataMap) levelIds.push_back(level.mID);
    // The ids are deliberately out of order in the file, so a map that sorted by id would fail
    // here.
    EXPECT_EQ(levelIds, (std::vector<uint16_t>{2, 1, 3}));
    ASSERT_TRUE(mMgr.mLevelDataMap.ContainsKey(3));
    EXPECT_EQ(mMgr.mLevelDataMap[3].mMapName, "Bg1");
    EXPECT_EQ(mMgr.mStringsDataMap.Find(5)->mStrings[1], "你好");
    EXPECT_EQ(mMgr.mLevelDataMap.Find(9), nullptr);

    // Find above returns null for an unknown id. The capture starts after it, so the error seen
    // below comes from the index operator.
    LogCapture cap;
    EXPECT_EQ(mMgr.mLevelDataMap[9].mID, 0);  // an empty record, not a crash
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no record with id 9"));
}

TEST_F(StaticDataMgrTest, EmptyTableGivesAnEmptyDictionary) {
    // No plain bytes still encrypt to one block of padding. Zero records count as a successful
    // load, and the tables that follow are read as usual.
    mFiles["Guide"] = tabletest::Encrypt({});
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_TRUE(mMgr.mGuideDataMap.empty());
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Guide.bytesLoad Data Done"));
    EXPECT_EQ(mMgr.mIAPDataMap.size(), 1u);
}

TEST_F(StaticDataMgrTest, RecordCutOffByTheEndIsDropped) {
    Bytes level = tabletest::GoodPlainTables()["Level"];
    // Three records of 36 bytes make 108; 103 remain. The third starts at byte 72 and has only 31
    // of its 36 bytes, so it is dropped without failing the load.
    level.resize(level.size() - 5);  // inside the third record
    mFiles["Level"] = tabletest::Encrypt(level);
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_EQ(Sizes(), (std::vector<size_t>{2, 1, 2, 2, 1, 2, 2}));
    EXPECT_FALSE(mMgr.mLevelDataMap.ContainsKey(3));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Level.bytesLoad Data Done"));
}

TEST_F(StaticDataMgrTest, DecryptionFailingPartWayKeepsTheRecordsBeforeTheDamage) {
    // Three 36-byte level records = 108 bytes in 14 blocks; damaging the padding block loses the
    // last block, which cuts only the third record.
    Bytes cipher = mFiles["Level"];
    // In CBC a change in the last block cannot reach earlier ones, so just the final 8 bytes are
    // lost. That leaves 104 plain bytes, enough for two records.
    cipher.back() ^= 0x5A;
    mFiles["Level"] = cipher;
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Padding is invalid and cannot be removed."));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Level.bytesLoad Data Done"));
    EXPECT_EQ(Sizes(), (std::vector<size_t>{2, 1, 2, 2, 1, 2, 2}));
}

TEST_F(StaticDataMgrTest, CutCiphertextKeepsTheCompleteBlocks) {
    Bytes cipher = mFiles["Strings"];
    // 42 plain bytes are padded to 48; taking 3 away leaves 45, which is five complete blocks and
    // a remainder of 5 bytes.
    cipher.resize(cipher.size() - 3);
    mFiles["Strings"] = cipher;
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "not a complete block"));
    // 42 plain bytes: the first record (30 bytes) lies in the five complete blocks, the second ends
    // in the cut one.
    EXPECT_EQ(mMgr.mStringsDataMap.size(), 1u);
    EXPECT_TRUE(mMgr.mStringsDataMap.ContainsKey(5));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Strings.bytesLoad Data Done"));
}

TEST_F(StaticDataMgrTest, MalformedStringLengthEndsOnlyThatTable) {
    BinaryWriter w;
    tabletest::PutGuide(w, 1, "A", 1);
    w.Write(uint16_t(2));
    // The top bit of each byte says that another follows. A 32-bit length needs at most five
    // bytes, and here the fifth still asks for a sixth, so the length itself is malformed.
    const uint8_t badLength[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
    w.WriteRaw(badLength, sizeof badLength);
    mFiles["Guide"] = tabletest::Encrypt(w.Bytes());
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    // Guide keeps the record before the bad one, and the tables after it load in full. Unlike a
    // cut-off record, this case gives a warning and no Done line for the table.
    EXPECT_EQ(Sizes(), (std::vector<size_t>{1, 1, 2, 3, 1, 2, 2}));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Guide.bytes: Bad 7-bit encoded string length"));
    EXPECT_FALSE(cap.Contains("Guide.bytesLoad Data Done"));
}

TEST_F(StaticDataMgrTest, HugeStringLengthIsACutOffRecord) {
    BinaryWriter w;
    tabletest::PutStrings(w, 1, "A", {"a"});
    w.Write(uint16_t(2));
    // Four groups of seven set bits plus 7 << 28 give 2147483647, a well-formed length. It
    // therefore counts as a record running past the end, not as a bad length.
    const uint8_t length[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};  // 2 GiB of text that is not there
    w.WriteRaw(length, sizeof length);
    mFiles["Strings"] = tabletest::Encrypt(w.Bytes());
    LogCapture cap;
    EXPECT_TRUE(mMgr.LoadData());
    EXPECT_EQ(mMgr.mStringsDataMap.size(), 1u);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Strings.bytesLoad Data Done"));
}

// Failures that end the whole load: the failing table keeps the records before the failure and
// every later table stays empty.
TEST_F(StaticDataMgrTest, FatalFailuresStopTheLoad) {
    // One way to break the files, with the map sizes and the error text that must follow.
    struct Case {
        const char* name;
        std::function<void(std::map<std::string, Bytes>&)> damage;
        std::vector<size_t> sizes;
        const char* error;
    };
    // Builds a damage step that replaces one table with whatever put writes. Both values are
    // captured by copy because the returned function runs long after this call has ended.
    auto plainWith = [](const char* kind, auto put) {
        return [kind, put](std::map<std::string, Bytes>& files) {
            BinaryWriter w;
            put(w);
            files[kind] = tabletest::Encrypt(w.Bytes());
        };
    };
    const Case cases[] = {
        {"duplicate id", plainWith("Item",
                                   [](BinaryWriter& w) {
                                       // Items 1 and 2 are stored, the second id 1 is refused, and
                                       // item 3 is never reached: size 2, with the later tables
                                       // empty.
                                       tabletest::PutItem(w, 1, 1);
                                       tabletest::PutItem(w, 2, 1);
                                       tabletest::PutItem(w, 1, 1);
                                       tabletest::PutItem(w, 3, 1);
                                   }),
         {2, 1, 2, 0, 0, 0, 0}, "Item.bytes: the id 1 is already in the table"},
        {"too many star ratios", plainWith("Level",
                                           [](BinaryWriter& w) {
                                               // Record 1 is kept, record 2 fails on its four
                                               // ratios, and record 3 is not read, so the size is
                                               // 1.
                                               tabletest::PutLevel(w, 1);
                                               tabletest::PutLevel(w, 2, 4);
                                               tabletest::PutLevel(w, 3);
                                           }),
         {2, 1, 2, 1, 0, 0, 0}, "Level.bytes: array count 4 above capacity 3 in the record with id 2"},
        {"too many strings", plainWith("Strings",
                                       [](BinaryWriter& w) { tabletest::PutStrings(w, 1, "R", {"a", "b", "c", "d"}); }),
         {2, 1, 2, 3, 1, 0, 0}, "Strings.bytes: array count 4 above capacity 3"},
        {"too many awards", plainWith("TaskStep", [](BinaryWriter& w) { tabletest::PutTaskStep(w, 1, "T", 3); }),
         {2, 1, 2, 3, 1, 2, 0}, "TaskStep.bytes: array count 3 above capacity 2"},
        {"missing resource", [](std::map<std::string, Bytes>& files) { files.erase("Lock"); },
         {2, 1, 2, 3, 0, 0, 0}, "StaticDataMgr: missing table resource Xml\\Lock"},
    };
    for (const Case& c : cases) {
        // Restores the good tables, undoing the damage of the case before.
        SetUp();
        c.damage(mFiles);
        // LoadData does not empty the maps itself; records kept from the previous case would show
        // up as duplicate ids.
        mMgr.Clear();
        LogCapture cap;
        EXPECT_FALSE(mMgr.LoadData()) << c.name;
        EXPECT_EQ(Sizes(), c.sizes) << c.name;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, c.error)) << c.name;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "StaticDataMgr.LoadData: stopped at")) << c.name;
        EXPECT_FALSE(cap.Contains("Read All Data Done!")) << c.name;
        // The stream has to be closed on the failing paths too, not just after a complete load.
        EXPECT_FALSE(StaticDataTool::FileDes::IsStreamOpen()) << c.name;
    }
}

TEST_F(StaticDataMgrTest, RefusedKeyFailsEveryTable) {
    // The cipher refuses a key of eight 1 bytes, so decryption fails before any record is read.
    StaticDataTool::FileDes::SetKeys(TableKeys{{1, 1, 1, 1, 1, 1, 1, 1}, {}});
    LogCapture cap;
    EXPECT_FALSE(mMgr.LoadData());
    EXPECT_EQ(Sizes(), (std::vector<size_t>(7, 0)));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "A Cryptographic error occurred: "));
    // One request means that the load gave up at the first table and did not try the others.
    EXPECT_EQ(mRequested.size(), 1u);
}

TEST_F(StaticDataMgrTest, SecondLoadStopsAtTheFirstRecord) {
    ASSERT_TRUE(mMgr.LoadData());
    LogCapture cap;
    // The maps are still full and the first guide has id 3, so the reload fails at once. Call
    // Clear before loading again with the same manager.
    EXPECT_FALSE(mMgr.LoadData());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Guide.bytes: the id 3 is already in the table"));
}

TEST_F(StaticDataMgrTest, WorkerPassesEachStoredRecordToProcess) {
    std::vector<uint16_t> seen;
    auto result = mMgr.LoadDataBinWorker<LevelData>("Level.bytes", mMgr.mLevelDataMap, [&](const LevelData& level) {
        // The record must already be in the map when the callback runs, so callbacks may look it
        // up there.
        EXPECT_TRUE(mMgr.mLevelDataMap.ContainsKey(level.mID));
        seen.push_back(level.mID);
    });
    EXPECT_EQ(result, StaticDataMgr::TableResult::Done);
    EXPECT_EQ(seen, (std::vector<uint16_t>{2, 1, 3}));
}

TEST(StaticDataMgrPaths, ResourceNamesAndLoaderPaths) {
    EXPECT_EQ(StaticDataMgr::ResourceName("Level.bytes"), "Xml\\Level");
    EXPECT_EQ(StaticDataMgr::LoaderPath("Xml\\Level"), "Xml/Level.bytes");
    // A name too short to hold the .bytes ending leaves just the folder prefix. Resource names use
    // a backslash, loader paths a slash.
    EXPECT_EQ(StaticDataMgr::ResourceName("x"), "Xml\\");
    EXPECT_EQ(&StaticDataMgr::mInstance(), &StaticDataMgr::mInstance());
}

}  // namespace

namespace {

TEST(StaticDataMgrResources, LoadsThePackagedTablesByDefault) {
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(OV_RESOURCE_DIR);
    StaticData::StaticDataMgr::SetBytesLoader(nullptr);
    StaticData::StaticDataMgr mgr;
    engine::LogCapture cap;
    EXPECT_TRUE(mgr.LoadData());
    // The root is global, so it is put back as soon as the load is over. EXPECT_TRUE does not
    // return on failure, so this line is still reached.
    engine::Resources::SetRoot(previousRoot);
    EXPECT_EQ(mgr.mLevelDataMap.size(), 300u);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Read All Data Done!"));
}

}  // namespace
