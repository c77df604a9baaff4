#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GlobalDefine.h"

namespace StaticData {

// What a build for one distribution channel is: its store identity and its share address.
class ChannelInfo {
public:
    ChannelInfo() = default;
    ChannelInfo(std::string name, std::string version, int32_t buildVersion, std::string packageName,
                std::string appIcon, std::vector<std::string> sdkFolderListName, std::string shareUrl);

    std::string mName;
    std::string mVersion;
    int32_t mBuildVersion = 0;
    std::string mPackageName;
    std::string mAppIcon;
    std::vector<std::string> mSDKFolderList;
    std::string mShareUrl;
};

// The channels the game knows and the one this build is for.
class VersionInfo {
public:
    using EChannel = GlobalDefine::EChannel;

    // The store's host; the setting ORBVORTEX_STORE_HOST replaces it.
    static constexpr const char* kStoreHost = "play.google.com";
    static constexpr std::string_view kStoreHostSetting = "ORBVORTEX_STORE_HOST";

    // The channel of this build; tests switch it.
    static inline EChannel mCurChannel = EChannel::GooglePlay;
    // Indexed by EChannel.
    static const std::array<ChannelInfo, static_cast<size_t>(EChannel::Max)> mChannelInfos;

    // mChannelInfos[mCurChannel]; an empty record (logged) for a channel outside the table.
    static const ChannelInfo& CurChannelInfo();
    // Purchases exist on every channel but Google Play.
    static bool IapEnabled();

    // The store host in force: the setting when it is a plain host name (a bad one is logged), else kStoreHost.
    static std::string StoreHost();
    // The public store page of an app: https://<store host>/store/apps/details?id=<package>.
    static std::string StorePageUrl(const std::string& packageName);
};

}  // namespace StaticData
