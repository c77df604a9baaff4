/*
 * Keeps a local clock taken from the Date header of a web server. Start and every resume run
 * FetchRoutine, which waits on the frame loop for a network and then starts the loader thread. The
 * loader reads until it succeeds, with growing pauses, and publishes the time; Update moves it on.
 * mMutex guards the time and the loader's flags, which both threads use. OnDestroy stops the
 * loader before the object goes.
 */
#include "game/services/TimeMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes 1 to 4 digits and no sign, so the value stays within 9999 and cannot overflow.
bool ToInt(std::string_view text, int& out) {
    if (text.empty() || text.size() > 4) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
}  // namespace

void TimeMgr::Awake() {
    mInstance = this;
    if (mServerUrl.empty()) mServerUrl = engine::Settings::Get(kServerSetting, kDefaultServer);
}

void TimeMgr::Start() {
    mInstance = this;
    StartCoroutine(FetchRoutine());
}

void TimeMgr::OnDestroy() {
    StopLoader();
    if (mInstance == this) mInstance = nullptr;
}

bool TimeMgr::IsAvailable() {
    TimeMgr* mgr = mInstance;
    if (!mgr) return false;
    std::lock_guard lock(mgr->mMutex);
    return mgr->mTimeAvailable;
}

// Gives a default DateTime when there is no manager or no time yet; IsAvailable tells the two
// cases from a real time.
engine::DateTime TimeMgr::Now() {
    TimeMgr* mgr = mInstance;
    if (!mgr) return {};
    std::lock_guard lock(mgr->mMutex);
    return mgr->mTimeAvailable ? mgr->mTime : engine::DateTime();
}

// Reads the form "Thu, 17 Dec 2026 06:44:21 GMT". The weekday before the comma is ignored, "Dec"
// at index 11 becomes month 12, and another zone or trailing text is refused.
std::optional<engine::DateTime> TimeMgr::ParseDateHeader(std::string_view header) {
    size_t comma = header.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string rest(header.substr(comma + 1));
    std::istringstream in(rest);
    std::string day, month, year, time, zone, extra;
    in >> day >> month >> year >> time >> zone;
    if (zone != "GMT" || (in >> extra)) return std::nullopt;
    auto m = std::find(kMonths.begin(), kMonths.end(), month);
    if (m == kMonths.end()) return std::nullopt;
    int d, y, hh, mm, ss;
    if (!ToInt(day, d) || !ToInt(year, y) || time.size() != 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
    if (!ToInt(time.substr(0, 2), hh) || !ToInt(time.substr(3, 2), mm) || !ToInt(time.substr(6, 2), ss))
        return std::nullopt;
    return engine::DateTime::FromCivil(y, static_cast<int>(m - kMonths.begin()) + 1, d, hh, mm, ss,
                                       engine::DateTimeKind::Utc);
}

// Doubles with each failure: the first waits kFirstRetry, the second twice that, the third four
// times, up to kMaxRetry. The exponent stops at 20 to keep the power small.
double TimeMgr::RetryDelay(int failures) {
    if (failures <= 1) return kFirstRetry;
    return std::min(kMaxRetry, kFirstRetry * std::pow(2.0, std::min(failures - 1, 20)));
}

engine::Routine TimeMgr::FetchRoutine() {
    // A resume during the wait for a network adds no second waiter.
    if (mFetching) co_return;
    mFetching = true;
    {
        // The lock sits in its own block so that it is not held across the co_await below.
        std::lock_guard lock(mMutex);
        mTimeAvailable = false;
    }
    while (!engine::Reachability::IsReachable()) co_await engine::Wait::Seconds(kReachabilityPoll);
    mFetching = false;
    StartLoader();
}

void TimeMgr::StartLoader() {
    std::lock_guard lock(mMutex);
    if (mLoaderRunning) {
        // One loader at a time: the running one reads again at once.
        mRefetch = true;
        mWake.notify_all();
        return;
    }
    // A loader that has returned is still joinable, and assigning over a joinable std::thread ends
    // the program. Joining under the lock cannot deadlock: the loader clears mLoaderRunning in its
    // last locked section.
    if (mLoader.joinable()) mLoader.join();
    mStopLoader = false;
    mRefetch = false;
    mLoaderRunning = true;
    mLoader = std::thread([this] { LoaderMain(); });
}

void TimeMgr::StopLoader() {
    {
        std::lock_guard lock(mMutex);
        // Set under the lock, so the loader cannot miss it between testing its condition and going
        // to sleep.
        mStopLoader = true;
        mWake.notify_all();
    }
    // A read in flight is broken off rather than waited for.
    mCancel = true;
    // Joined outside the lock, because the loader needs mMutex to finish.
    if (mLoader.joinable()) mLoader.join();
    mCancel = false;
}

void TimeMgr::LoaderMain() {
    int failures = 0;
    for (;;) {
        if (ReadTimeFromServer(failures == 0)) {
            std::unique_lock lock(mMutex);
            // A resume while reading asks for another read.
            if (!mRefetch || mStopLoader) {
                // Cleared in the same locked section that tests mRefetch. StartLoader therefore
                // either finds a running loader that will still see its request, or starts a new
                // one.
                mLoaderRunning = false;
                return;
            }
            mRefetch = false;
            failures = 0;
            continue;
        }
        ++failures;
        std::unique_lock lock(mMutex);
        auto delay = std::chrono::duration<double>(RetryDelay(failures));
        // A request that arrived during the read is already set, so the wait ends at once. A
        // refetch skips the pause but keeps the failure count.
        mWake.wait_for(lock, delay, [this] { return mStopLoader || mRefetch; });
        if (mStopLoader) {
            mLoaderRunning = false;
            return;
        }
        mRefetch = false;
    }
}

bool TimeMgr::ReadTimeFromServer(bool firstTry) {
    engine::HttpResponse response = engine::Http::Get(mServerUrl, kRequestTimeout, DefaultUserAgent, &mCancel);
    std::optional<std::string> header = response.ok ? response.Header("Date") : std::nullopt;
    std::optional<engine::DateTime> utc = header ? ParseDateHeader(*header) : std::nullopt;
    if (!utc) {
        // Without a network every back-off step fails: the console hears of the first only.
        engine::Log::Write(firstTry ? engine::LogLevel::Warning : engine::LogLevel::Info, "Unable to read Net Time");
        std::string why = !response.ok ? response.error : !header ? "no Date header" : "unreadable Date header: " + *header;
        engine::Log::Info("Exception:" + why);
        return false;
    }
    engine::DateTime local = engine::Clock::ToLocal(*utc);
    {
        std::lock_guard lock(mMutex);
        // The three fields change together, so Update does not see the new time without its fresh
        // mark.
        mTime = local;
        mTimeAvailable = true;
        mFreshTime = true;
    }
    engine::Log::Info("Read Time from Net:" + local.ToString());
    return true;
}

void TimeMgr::OnApplicationPause(bool paused) {
    if (paused) return;
    {
        std::lock_guard lock(mMutex);
        // The clock advances only with frames, so it is withdrawn on resume until the server has
        // been read again.
        mTimeAvailable = false;
    }
    StartCoroutine(FetchRoutine());
}

void TimeMgr::Update() {
    std::lock_guard lock(mMutex);
    if (!mTimeAvailable) return;
    // Drops the part of a second gathered on the old time. The loader only sets the mark, so
    // timeElapsed is left to the frame loop.
    if (mFreshTime) {
        mFreshTime = false;
        timeElapsed = 0;
    }
    timeElapsed += engine::Time::DeltaTime();
    // One second per frame at most; a long frame is caught up over the next ones.
    if (timeElapsed > 1.0f) {
        // With 0.9 s gathered and a frame of 2.5 s, 3.4 becomes one step here and 2.4 carried
        // over.
        mTime = mTime.AddSeconds(1.0);
        timeElapsed -= 1.0f;
    }
}

}  // namespace game
