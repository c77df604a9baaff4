/*
 * Tests the compiler that turns XML table sources into the encrypted files the game loads.
 * CompileXmlText is given small snippets to check its error messages and its exact byte layout.
 * Build then runs on a scratch copy of the shipped sources, first with one table replaced to break
 * a reference, then unchanged, with the result loaded through StaticDataMgr and checked for the
 * records that the game looks up. Dump closes the circle by showing compiled bytes as JSON.
 */
#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "tools/tablec/TableCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

using namespace StaticData;
using tablec::TableCompiler;
namespace fs = std::filesystem;

const fs::path kSources = fs::path(OV_SOURCE_DIR) / "Assets/Tables";

// Errors must start with the file name and the line of the faulty element, so that an author can
// find it in a large table.
TEST(TableCompiler, BadSourcesNameTheFileAndLine) {
    struct Case {
        const char* name;
        const char* kind;
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"broken XML", "Level", "<T>\n<LevelData mID=\"1\">\n</T>", "Level.xml:3: "},
        {"unknown field", "Level", "<T>\n\n<LevelData mID=\"1\" mMapNmae=\"Bg1\"/></T>", "Level.xml:3: unknown field mMapNmae"},
        {"bad number", "Level", "<T>\n<LevelData mID=\"1\" mShootBallCount=\"three\"/></T>",
         "Level.xml:2: field mShootBallCount: 'three' is not a 32-bit integer"},
        {"id out of range", "Lock", "<T><LockData mID=\"70000\"/></T>", "Lock.xml:1: field mID"},
        {"no id", "Lock", "<T><LockData mNeedStarCount=\"1\"/></T>", "Lock.xml:1: the record has no mID"},
        {"duplicate id", "Lock", "<T>\n<LockData mID=\"1\"/>\n<LockData mID=\"1\"/></T>",
         "Lock.xml:3: mID 1 is already used on line 2"},
        {"too many ratios", "Level", "<T><LevelData mID=\"1\" mStarBallCntRatio=\"0.8 0.5 0.2 0.1\"/></T>",
         "Level.xml:1: field mStarBallCntRatio has 4 entries; at most 3 fit"},
        {"too many texts", "Strings", "<T><StringsData mID=\"1\"><mStrings><e>a</e><e>b</e><e>c</e><e>d</e></mStrings></StringsData></T>",
         "at most 3 fit"},
        {"wrong record element", "Guide", "<T><LevelData mID=\"1\"/></T>", "Guide.xml:1: expected <GuideData>, found <LevelData>"},
        {"unknown enum member", "Item", "<T><ItemData mID=\"1\" mItemType=\"Teleport\"/></T>", "field mItemType"},
        {"field twice", "Guide", "<T><GuideData mID=\"1\" mDesc=\"1\"><mDesc>2</mDesc></GuideData></T>", "mDesc is given twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The third argument is only the name to show in messages; the XML comes from the string.
        auto out = TableCompiler::CompileXmlText(c.kind, c.xml, std::string(c.kind) + ".xml", error);
        EXPECT_FALSE(out) << c.name;
        // Matched as a part of the message, so wording around the expected text may change freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TableCompiler, SourcesCompileToTheGameLayout) {
    std::string error;
    auto out = TableCompiler::CompileXmlText(
        "Strings",
        "<T><StringsData mID=\"258\" mRefName=\"R\"><mStrings><e>Hi</e><e/></mStrings></StringsData></T>", "S.xml",
        error);
    ASSERT_TRUE(out) << error;
    // id 258, "R", two texts: "Hi" and an empty one (present, not absent).
    EXPECT_EQ(*out, (std::vector<uint8_t>{0x02, 0x01, 1, 'R', 2, 0, 2, 'H', 'i', 0}));
}

// Copies the shipped XML sources into a scratch directory, where a test can replace one of them
// without touching the source tree.
class TableBuild : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("ov-tablec-" + std::to_string(::getpid()));
        // Some tests call SetUp again for each case, and copy_file fails if its target already
        // exists. Clearing the directory also removes output from an earlier build.
        fs::remove_all(mDir);
        fs::create_directories(mDir / "src");
        for (const auto& kind : TableCompiler::Kinds()) fs::copy_file(kSources / (kind + ".xml"), mDir / "src" / (kind + ".xml"));
    }
    void TearDown() override {
        // A test may have pointed the static loader at this directory, so it is reset before the
        // files go away.
        StaticDataMgr::SetBytesLoader(nullptr);
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }
    void Replace(const std::string& kind, const std::string& xml) {
        // The temporary stream closes at the end of the statement, so Build sees the complete
        // text.
        std::ofstream(mDir / "src" / (kind + ".xml")) << xml;
    }

    fs::path mDir;
};

TEST_F(TableBuild, BrokenReferencesBetweenTablesAreRefused) {
    struct Case {
        const char* kind;
        const char* xml;
        const char* error;
    };
    // Each snippet is valid on its own and fails only against the other tables or its sibling
    // records. The last case has a good second record, so the message must name the first one by
    // its line.
    const Case cases[] = {
        {"Guide", "<T><GuideData mID=\"1\" mGuideName=\"G\" mDesc=\"9999\"/></T>", "mDesc 9999 is not a string id"},
        {"Guide", "<T><GuideData mID=\"1\" mGuideName=\"G\" mNextGuideName=\"H\" mDesc=\"1\"/></T>", "'H' names no guide"},
        {"Guide", "<T><GuideData mID=\"1\" mGuideName=\"G\" mDesc=\"1\"/><GuideData mID=\"2\" mGuideName=\"G\" mDesc=\"1\"/></T>",
         "the guide name 'G' is used twice"},
        {"Lock", "<T><LockData mID=\"1\" mLockType=\"Item\" mLockParam1=\"7\"/></T>", "mLockParam1 7 names no item"},
        {"Lock", "<T><LockData mID=\"1\" mLockType=\"Level\" mLockParam1=\"999\"/></T>", "mLockParam1 999 names no level"},
        {"TaskStep", "<T><TaskStepData mID=\"1\" mDispText=\"1\" mAwardItemID=\"9 0\"/></T>", "award item 9"},
        {"Item", "<T><ItemData mID=\"1\" mDispName=\"1\" mDesc=\"9999\"/><ItemData mID=\"2\" mDispName=\"1\" mDesc=\"1\"/></T>",
         "Item.xml:1: mDesc 9999"},
    };
    for (const Case& c : cases) {
        // Brings back the shipped sources, so that each case breaks exactly one table.
        SetUp();
        Replace(c.kind, c.xml);
        std::string error;
        EXPECT_FALSE(TableCompiler::Build(mDir / "src", mDir / "out", error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Guide.bytes is checked even when a different table is at fault, so the checks have to
        // finish before the first file is written.
        EXPECT_FALSE(fs::exists(mDir / "out" / "Guide.bytes")) << "nothing is written on failure";
    }
}

// The shipped tables: built, loaded by the game's loader, and holding what the other parts of the
// game look up.
TEST_F(TableBuild, ShippedTablesHoldWhatTheGameNeeds) {
    std::string error;
    ASSERT_TRUE(TableCompiler::Build(mDir / "src", mDir / "out", error)) << error;
    // The loader asks for "Xml/<Kind>.bytes"; serve the build output under that name.
    fs::rename(mDir / "out", mDir / "Xml");
    StaticDataMgr::SetBytesLoader(StaticDataMgr::DirectoryLoader(mDir));
    StaticDataMgr mgr;
    engine::LogCapture cap;
    ASSERT_TRUE(mgr.LoadData());
    // LoadData also returns true for a table that was cut short, with at most a warning, so the
    // log must be free of both levels.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning) + cap.Count(engine::LogLevel::Error), 0);

    // Levels 1-20 with sensible rules.
    for (uint16_t n = 1; n <= 20; ++n) {
        ASSERT_TRUE(mgr.mLevelDataMap.ContainsKey(n)) << n;
        const LevelData& l = mgr.mLevelDataMap[n];
        // Together these four checks require 1 >= first > second > third > 0; two equal ratios
        // would already fail.
        EXPECT_GT(l.mStarBallCntRatio[0], l.mStarBallCntRatio[1]) << n;
        EXPECT_GT(l.mStarBallCntRatio[1], l.mStarBallCntRatio[2]) << n;
        EXPECT_GT(l.mStarBallCntRatio[2], 0.0f) << n;
        EXPECT_LE(l.mStarBallCntRatio[0], 1.0f) << n;
        EXPECT_GE(l.mShootBallCount, 1) << n;
        EXPECT_LE(l.mShootBallCount, 3) << n;
        // Level 1 may use a single colour; the other levels need at least three.
        EXPECT_GE(l.mBallColorCount, n == 1 ? 1 : 3) << n;
        EXPECT_LE(l.mBallColorCount, 5) << n;
        // Level 1 has no predecessor. From level 2 on, the number of colours may stay the same or
        // grow, but not drop.
        if (n > 1) {
            EXPECT_GE(l.mBallColorCount, mgr.mLevelDataMap[n - 1].mBallColorCount) << n;
        }
        EXPECT_GT(l.mAddBallCount, 0) << n;
        EXPECT_GT(l.mRotateSpeedRatio, 0.0f) << n;
        EXPECT_TRUE(std::set<std::string>({"Reef", "Kelp", "Abyss", "Wreck", "Trench", "Lagoon"}).count(l.mMapName)) << n;
    }
    EXPECT_EQ(mgr.mLevelDataMap[1].mBallColorCount, 1);
    EXPECT_EQ(mgr.mLevelDataMap[2].mBallColorCount, 3);
    EXPECT_EQ(mgr.mLevelDataMap[20].mBallColorCount, 5);

    // Item 1 spins, item 2 is the laser.
    ASSERT_TRUE(mgr.mItemDataMap.ContainsKey(1) && mgr.mItemDataMap.ContainsKey(2));
    EXPECT_EQ(mgr.mItemDataMap[1].mItemType, GlobalDefine::EItemFunctionType::RotateCenter);
    EXPECT_EQ(mgr.mItemDataMap[2].mItemType, GlobalDefine::EItemFunctionType::AimingLine);

    // A level lock gates the second route; each item has a lock.
    std::set<int> levelLocks, itemLocks;
    // Any lock that is not a level lock lands in the item set. The exact comparison below
    // therefore also catches a lock of another type whose parameter is not 1 or 2.
    for (const LockData& lock : mgr.mLockDataMap)
        (lock.mLockType == GlobalDefine::ELockType::Level ? levelLocks : itemLocks).insert(lock.mLockParam1);
    EXPECT_TRUE(levelLocks.count(11));
    EXPECT_EQ(itemLocks, (std::set<int>{1, 2}));

    // The guides the game asks for by name.
    std::set<std::string> guides;
    // Names are compared as exact text, so renaming a guide in the table without changing the code
    // that asks for it fails here.
    for (const GuideData& g : mgr.mGuideDataMap) guides.insert(g.mGuideName);
    for (const char* name : {"引导-发射球提示", "引导-消除所有球提示", "引导-射击核心提示", "引导-关卡界面提示",
                             "引导-关卡解锁提示", "引导-声控"})
        EXPECT_TRUE(guides.count(name)) << name;

    // Every text in all three languages; the hint texts the item buttons look up by name.
    std::set<std::string> refNames;
    for (const StringsData& s : mgr.mStringsDataMap) {
        refNames.insert(s.mRefName);
        // The first test catches a text that is absent, the second one that is present but empty.
        for (const auto& text : s.mStrings) EXPECT_TRUE(text && !text->empty()) << s.mID;
    }
    EXPECT_TRUE(refNames.count("达到本关最大使用次数提示"));
    EXPECT_TRUE(refNames.count("道具未解锁"));

    // Tasks finish on events the game sends.
    for (const TaskStepData& t : mgr.mTaskStepDataMap) {
        // The comparison is exact, so the tables must use the event names precisely as spelled
        // here.
        EXPECT_TRUE(t.mFinishEventName == "LevelFinish" || t.mFinishEventName == "InviteCodeChekedOk") << t.mID;
        EXPECT_TRUE(t.mTriggerEventName == "LevelFinish" || t.mTriggerEventName == "InviteCodeChekedOk") << t.mID;
    }
}

TEST_F(TableBuild, DumpShowsTheRecordsWithTheirFieldNames) {
    std::string error;
    ASSERT_TRUE(TableCompiler::Build(mDir / "src", mDir / "out", error)) << error;
    std::ifstream in(mDir / "out" / "Level.bytes", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool ok = false;
    engine::LogCapture cap;
    auto json = TableCompiler::Dump("Level", bytes, ok);
    EXPECT_TRUE(ok);
    // This line comes from the game's loader, which shows that Dump reads the bytes through it and
    // not with a parser of its own.
    EXPECT_TRUE(cap.Contains("Level.bytesLoad Data Done"));
    ASSERT_EQ(json.size(), 300u);
    // Comparing the text fixes the field order as well as the values. It also requires floats in
    // short form: 0.9, not the widened 0.8999999761581421.
    EXPECT_EQ(json[0].dump(),
              R"({"mID":1,"mStarBallCntRatio":[0.9,0.6,0.3],"mMapName":"Reef","mRotateSpeedRatio":0.5,)"
              R"("mShootBallCount":3,"mBallColorCount":1,"mAddBallCount":1})");

    // Eight bytes are one cipher block, so the rest is still whole blocks but ends without its
    // padding. Only the last record is lost, 299 of 300 remain, and ok stays true.
    bytes.resize(bytes.size() - 8);  // damaged: the records before it still dump
    auto partial = TableCompiler::Dump("Level", bytes, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(partial.size(), 299u);
}

}  // namespace
