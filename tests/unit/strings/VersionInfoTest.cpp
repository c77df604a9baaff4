/*
 * Checks the record that VersionInfo gives out for the current build channel. The static
 * mCurChannel selects it, so tests switch channel by writing that variable, and the fixture's
 * TearDown sets it back to GooglePlay for the next test. Covered are both store channels, the
 * match with the packaged version number and channel values that have no record.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/VersionInfo.h"

using StaticData::VersionInfo;
using EChannel = StaticData::GlobalDefine::EChannel;

namespace {

class VersionInfoTest : public ::testing::Test {
protected:
    void TearDown() override { VersionInfo::mCurChannel = EChannel::GooglePlay; }
};

TEST_F(VersionInfoTest, GooglePlayBuildSharesTheStorePageAndHasNoPurchases) {
    EXPECT_EQ(VersionInfo::mCurChannel, EChannel::GooglePlay) << "the build's channel";
    EXPECT_FALSE(VersionInfo::IapEnabled());
    const auto& info = VersionInfo::CurChannelInfo();
    EXPECT_EQ(info.mName, "GooglePlay");
    EXPECT_EQ(info.mVersion, "2.5");
    EXPECT_EQ(info.mBuildVersion, 14);
    EXPECT_EQ(info.mPackageName, "com.tinplayworks.orbvortex");
    EXPECT_EQ(info.mShareUrl, "https://play.google.com/store/apps/details?id=com.tinplayworks.orbvortex");
}

TEST_F(VersionInfoTest, PackageVersionIsTheChannelVersionAndBuild) {
    const auto& info = VersionInfo::CurChannelInfo();
    // With version 2.5 and build 14 the package must read 2.5.14, so the two have to be raised
    // together.
    EXPECT_EQ(OV_PACKAGE_VERSION, info.mVersion + "." + std::to_string(info.mBuildVersion));
}

TEST_F(VersionInfoTest, AppStoreBuildHasPurchasesAndAnEmptyShareAddress) {
    VersionInfo::mCurChannel = EChannel::AppStore;
    EXPECT_TRUE(VersionInfo::IapEnabled());
    const auto& info = VersionInfo::CurChannelInfo();
    EXPECT_EQ(info.mName, "AppStore");
    EXPECT_EQ(info.mPackageName, "com.quillo.GlintWyvern");
    EXPECT_EQ(info.mBuildVersion, 1);
    // ASSERT rather than EXPECT, so that a wrong size ends the test before element 0 is read.
    ASSERT_EQ(info.mSDKFolderList.size(), 1u);
    EXPECT_EQ(info.mSDKFolderList[0], "");
    EXPECT_EQ(info.mShareUrl, "");
}

TEST_F(VersionInfoTest, ChannelOutsideTheTableGivesAnEmptyRecordNotAReadPastIt) {
    engine::LogCapture cap;
    VersionInfo::mCurChannel = EChannel::Max;
    EXPECT_EQ(VersionInfo::CurChannelInfo().mShareUrl, "");
    EXPECT_EQ(VersionInfo::CurChannelInfo().mName, "");
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no channel info"));
    VersionInfo::mCurChannel = static_cast<EChannel>(40000);
    EXPECT_EQ(VersionInfo::CurChannelInfo().mName, "");
    // IapEnabled answers even for a channel without a record, and then says true.
    EXPECT_TRUE(VersionInfo::IapEnabled());
}

}  // namespace
