// Each record read from a stream spelled field by field in file order.
#include "TableFixtures.h"
#include "engine/core/Log.h"
#include "game/data/BinaryReader.h"

#include <gtest/gtest.h>

namespace {

using namespace StaticData;
using tabletest::Bytes;

// Reads one record from data and checks the reader's final status. On Ok nothing may be left over,
// which catches a field that was skipped or read too narrow. The record is returned on failure
// too, holding whatever was read up to then.
template <class T>
T ReadOne(const Bytes& data, BinaryReader::Status expected = BinaryReader::Status::Ok) {
    BinaryReader r(data);
    T record;
    record.ReadFromStream(r);
    EXPECT_EQ(r.GetStatus(), expected) << r.Error();
    if (expected == BinaryReader::Status::Ok) {
        EXPECT_EQ(r.Remaining(), 0u);
    }
    return record;
}

TEST(RecordLayout, GuideData) {
    BinaryWriter w;
    // The type of the argument decides how many bytes are written, so the cast is needed: a bare 4
    // would be an int, not the two-byte id that the record reads.
    w.Write(uint16_t(4));
    w.Write("引导-声控");
    w.Write("Next");
    w.Write(uint16_t(107));
    w.Write(false);
    GuideData g = ReadOne<GuideData>(w.Bytes());
    EXPECT_EQ(g.mID, 4);
    EXPECT_EQ(g.mGuideName, "引导-声控");
    EXPECT_EQ(g.mNextGuideName, "Next");
    EXPECT_EQ(g.mDesc, 107);
    EXPECT_FALSE(g.mShowOnlyOnce);
}

TEST(RecordLayout, IAPData) {
    BinaryWriter w;
    tabletest::PutIAP(w, 9);
    IAPData d = ReadOne<IAPData>(w.Bytes());
    EXPECT_EQ(d.mID, 9);
    EXPECT_EQ(d.mRefName, "Pack");
    EXPECT_EQ(d.mChanel, GlobalDefine::EChannel::GooglePlay);
    EXPECT_FLOAT_EQ(d.mPrice, 0.99f);
    EXPECT_EQ(d.mIAPID, "com.example.pack");
    EXPECT_EQ(d.mIAPFunction, GlobalDefine::EIAPFunction::BuyItem);
    EXPECT_EQ(d.mParamID, 1);
    EXPECT_EQ(d.mParamCount, 5);
    EXPECT_FALSE(d.mRemoveAd);
}

TEST(RecordLayout, ItemDataTracesItsUseLimit) {
    BinaryWriter w;
    tabletest::PutItem(w, 2, 7);
    // The capture has to exist before the read, because ItemData logs its use limit while it is
    // being read.
    engine::LogCapture cap;
    ItemData d = ReadOne<ItemData>(w.Bytes());
    EXPECT_EQ(d.mID, 2);
    EXPECT_EQ(d.mDispName, 10);
    EXPECT_EQ(d.mDesc, 11);
    EXPECT_EQ(d.mItemType, GlobalDefine::EItemFunctionType::AimingLine);
    EXPECT_EQ(d.mMaxUseCntPerLevel, 7);
    EXPECT_FLOAT_EQ(d.mCDTime, 2.5f);
    EXPECT_EQ(d.mfParam1, 0.0f);
    // Exactly three lines, with the limit on its own between the two markers. The count is
    // asserted first so that the indexing below stays in range.
    ASSERT_EQ(cap.Lines().size(), 3u);
    EXPECT_EQ(cap.Lines()[0].text, "StartSetMax");
    EXPECT_EQ(cap.Lines()[1].text, "7");
    EXPECT_EQ(cap.Lines()[2].text, "EndSetMax");
}

TEST(RecordLayout, LevelDataWithTwoRatiosLeavesTheThirdAtZero) {
    BinaryWriter w;
    // The last argument is the number of ratios in the stream: two here, while the record has room
    // for three.
    tabletest::PutLevel(w, 12, 2);
    LevelData d = ReadOne<LevelData>(w.Bytes());
    EXPECT_EQ(d.mID, 12);
    EXPECT_FLOAT_EQ(d.mStarBallCntRatio[0], 0.8f);
    EXPECT_FLOAT_EQ(d.mStarBallCntRatio[1], 0.5f);
    // Compared exactly, since the entry is not read from the stream and must keep its initial
    // zero. The fields after the array prove that the reader moved on by two entries, not three.
    EXPECT_EQ(d.mStarBallCntRatio[2], 0.0f);
    EXPECT_EQ(d.mMapName, "Bg1");
    EXPECT_FLOAT_EQ(d.mRotateSpeedRatio, 1.25f);
    EXPECT_EQ(d.mShootBallCount, 3);
    EXPECT_EQ(d.mBallColorCount, 4);
    EXPECT_EQ(d.mAddBallCount, 2);
}

TEST(RecordLayout, LockData) {
    BinaryWriter w;
    // The arguments are id, star count, lock type and first parameter; the raw type 1 must read
    // back as ELockType::Item.
    tabletest::PutLock(w, 3, 6, 1, 2);
    LockData d = ReadOne<LockData>(w.Bytes());
    EXPECT_EQ(d.mID, 3);
    EXPECT_EQ(d.mNeedStarCount, 6);
    EXPECT_EQ(d.mLockType, GlobalDefine::ELockType::Item);
    EXPECT_EQ(d.mLockParam1, 2);
    EXPECT_EQ(d.mLockParam2, 0);
}

TEST(RecordLayout, StringsDataWithOneTextLeavesTheChineseTextsAbsent) {
    BinaryWriter w;
    tabletest::PutStrings(w, 8, "Ref", {"Only English"});
    StringsData d = ReadOne<StringsData>(w.Bytes());
    EXPECT_EQ(d.mID, 8);
    EXPECT_EQ(d.mRefName, "Ref");
    EXPECT_EQ(d.mStrings[0], "Only English");
    // An absent text is an empty optional, which is different from a text that is present with
    // length zero.
    EXPECT_FALSE(d.mStrings[1].has_value());
    EXPECT_FALSE(d.mStrings[2].has_value());
}

TEST(RecordLayout, TaskStepData) {
    BinaryWriter w;
    tabletest::PutTaskStep(w, 5, "TaskA");
    TaskStepData d = ReadOne<TaskStepData>(w.Bytes());
    EXPECT_EQ(d.mID, 5);
    EXPECT_EQ(d.mTaskName, "TaskA");
    EXPECT_EQ(d.mTriggerEventName, "LevelFinish");
    EXPECT_EQ(d.mTriggerEventParam, "3");
    EXPECT_EQ(d.mPageName, "TextPage");
    EXPECT_EQ(d.mDispText, 301);
    EXPECT_EQ(d.mDisplayImage, "TaskIcon");
    EXPECT_EQ(d.mTimeLimit, 30);
    EXPECT_EQ(d.mFinishEventName, "LevelFinish");
    EXPECT_EQ(d.mFinishEventParam, "5");
    EXPECT_EQ(d.mProgressType, "level");
    EXPECT_EQ(d.mAwardItemID, (std::array<uint16_t, 2>{1, 2}));
    EXPECT_EQ(d.mAwardItemCount, (std::array<int32_t, 2>{10, 20}));
    // The text form leaves out the id, image, finish parameter, progress type and awards. The
    // loader test expects this same line in the log, so a change to the format affects both.
    EXPECT_EQ(d.ToString(), "TaskA LevelFinish 3 TextPage 301 30 LevelFinish");
}

TEST(RecordLayout, TaskStepDataWithEmptyAwardsKeepsTwoZeroEntries) {
    BinaryWriter w;
    // The last argument is the award count. With 0 both arrays are empty in the stream, and both
    // entries must stay zero.
    tabletest::PutTaskStep(w, 5, "TaskA", 0);
    TaskStepData d = ReadOne<TaskStepData>(w.Bytes());
    EXPECT_EQ(d.mAwardItemID, (std::array<uint16_t, 2>{0, 0}));
    EXPECT_EQ(d.mAwardItemCount, (std::array<int32_t, 2>{0, 0}));
}

TEST(RecordLayout, OverCapacityArraysAreRefused) {
    // Each array holds one entry more than its record can take: 4 ratios for 3, 4 texts for 3, and
    // 3 awards for 2. The read must stop with OverCapacity instead of writing past the array or
    // dropping the extra entry.
    BinaryWriter level, strings, task;
    tabletest::PutLevel(level, 1, 4);
    tabletest::PutStrings(strings, 1, "R", {"a", "b", "c", "d"});
    tabletest::PutTaskStep(task, 1, "T", 3);
    ReadOne<LevelData>(level.Bytes(), BinaryReader::Status::OverCapacity);
    ReadOne<StringsData>(strings.Bytes(), BinaryReader::Status::OverCapacity);
    ReadOne<TaskStepData>(task.Bytes(), BinaryReader::Status::OverCapacity);
}

TEST(RecordLayout, WriteToStreamReadsBackTheSameRecord) {
    TaskStepData t;
    t.mID = 77;
    t.mTaskName = "T";
    t.mProgressType = "level";
    t.mAwardItemID = {2, 0};
    t.mAwardItemCount = {5, 0};
    StringsData s;
    s.mID = 3;
    s.mStrings = {std::string("en"), std::string("zh"), std::nullopt};
    BinaryWriter w;
    t.WriteToStream(w);
    // Both records share one stream, so a TaskStepData that reads more or fewer bytes than it
    // wrote also breaks the StringsData behind it.
    s.WriteToStream(w);
    BinaryReader r(w.Bytes());
    TaskStepData t2;
    StringsData s2;
    t2.ReadFromStream(r);
    s2.ReadFromStream(r);
    // Checked before the comparisons, since records from a failed read would only give confusing
    // differences.
    ASSERT_TRUE(r.Good());
    EXPECT_EQ(t2.ToString(), t.ToString());
    EXPECT_EQ(t2.mAwardItemID, t.mAwardItemID);
    EXPECT_EQ(t2.mAwardItemCount, t.mAwardItemCount);
    EXPECT_EQ(s2.mStrings, s.mStrings);  // the trailing absent text stays absent
}

}  // namespace
