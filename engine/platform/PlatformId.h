#pragma once

namespace engine {

// The platforms a build can run on; a scene may keep objects for some of them only.
enum class PlatformId { Android, IPhone, Linux, Windows, MacOS };

// The platform this build runs on.
constexpr PlatformId CurrentPlatform() {
#if defined(__ANDROID__)
    return PlatformId::Android;
#elif defined(__APPLE__)
    return PlatformId::MacOS;
#elif defined(_WIN32)
    return PlatformId::Windows;
#else
    return PlatformId::Linux;
#endif
}

}  // namespace engine
