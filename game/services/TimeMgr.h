#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Component.h"
#include "engine/platform/DateTime.h"

namespace game {

// The date and time read from the network (the "Date" header of a web server's root page), kept
// running with the frame clock. The server is a setting. One loader thread at most; it backs off
// from 1 s to 5 min between failed reads and is joined when the manager goes.
class TimeMgr : public engine::Behaviour {
public:
    static constexpr const char* kServerSetting = "ORBVORTEX_TIME_SERVER";
    static constexpr const char* kDefaultServer = "http://www.example.com/";
    static constexpr const char* DefaultUserAgent =
        "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR 1.1.4322)";
    static constexpr float kReachabilityPoll = 2.0f;
    static constexpr double kFirstRetry = 1.0;
    static constexpr double kMaxRetry = 300.0;
    static constexpr double kRequestTimeout = 5.0;

    static inline TimeMgr* mInstance = nullptr;

    float timeElapsed = 0;

    static bool IsAvailable();
    // The network time, or year 1 while none is known.
    static engine::DateTime Now();

    // The UTC moment of a "Date" header ("Wed, 17 Dec 2026 14:44:21 GMT"); nullopt when it is not
    // one.
    static std::optional<engine::DateTime> ParseDateHeader(std::string_view header);
    // The delay before retry number `failures` (1, 2, 4 ... up to 300 s).
    static double RetryDelay(int failures);

    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Server address in force for this manager (the setting, or what a test gave).
    std::string mServerUrl;

private:
    engine::Routine FetchRoutine();
    void StartLoader();
    void StopLoader();
    void LoaderMain();
    // One read; true when a time was stored. A failure is a warning only on the first try of a run
    // of failures.
    bool ReadTimeFromServer(bool firstTry);

    std::mutex mMutex;
    std::condition_variable mWake;
    engine::DateTime mTime;
    bool mTimeAvailable = false;
    bool mFreshTime = false;
    bool mStopLoader = false;
    bool mRefetch = false;
    std::thread mLoader;
    std::atomic<bool> mLoaderRunning{false};
    std::atomic<bool> mCancel{false};
    bool mFetching = false;
};

}  // namespace game
