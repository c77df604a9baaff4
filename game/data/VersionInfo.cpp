/*
 * Keeps one store record per distribution channel and hands out the one for the current channel.
 * The Google Play record gets its share URL from StorePageUrl while static objects are
 * initialised, so the store host setting is read at that point and a later change does not reach
 * the table.
 */
#include "game/data/VersionInfo.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace StaticData {

ChannelInfo::ChannelInfo(std::string name, std::string version, int32_t buildVersion, std::string packageName,
                         std::string appIcon, std::vector<std::string> sdkFolderListName, std::string shareUrl)
    : mName(std::move(name)),
      mVersion(std::move(version)),
      mBuildVersion(buildVersion),
      mPackageName(std::move(packageName)),
      mAppIcon(std::move(appIcon)),
      mSDKFolderList(std::move(sdkFolderListName)),
      mShareUrl(std::move(shareUrl)) {}

std::string VersionInfo::StoreHost() {
    std::string host = engine::Settings::Get(kStoreHostSetting, kStoreHost);
    // Letters, digits, dots, dashes and a port: nothing that could reach the path or the query.
    bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        // isalnum is undefined for negative values, so the char is made unsigned first. For
        // example, shop-1:8080 passes, while shop/x fails on the slash.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
    });
    if (plain) return host;
    engine::Log::Error("VersionInfo: bad store host setting, using " + std::string(kStoreHost));
    return kStoreHost;
}

std::string VersionInfo::StorePageUrl(const std::string& packageName) {
    return "https://" + StoreHost() + "/store/apps/details?id=" + packageName;
}

// Rows must stand in the order of EChannel, because CurChannelInfo uses the channel's value as the
// index.
const std::array<ChannelInfo, static_cast<size_t>(GlobalDefine::EChannel::Max)> VersionInfo::mChannelInfos = {
    ChannelInfo("AppStore", "1.0", 1, "com.quillo.GlintWyvern", "Default", {""}, ""),
    ChannelInfo("GooglePlay", "2.5", 14, "com.tinplayworks.orbvortex", "Default", {""},
                VersionInfo::StorePageUrl("com.tinplayworks.orbvortex")),
};

const ChannelInfo& VersionInfo::CurChannelInfo() {
    auto index = static_cast<size_t>(mCurChannel);
    // The cast to size_t turns a negative value into a huge index, so this one comparison covers
    // both ends.
    if (index < mChannelInfos.size()) return mChannelInfos[index];
    // Max (or a value cast in from elsewhere) names no channel: answer an empty record rather
    // than reading past the table.
    engine::Log::Error("VersionInfo: no channel info for channel " + GlobalDefine::Name(mCurChannel));
    static const ChannelInfo kNone;
    return kNone;
}

bool VersionInfo::IapEnabled() { return mCurChannel != EChannel::GooglePlay; }

}  // namespace StaticData
