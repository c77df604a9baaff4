/*
 * Keeps a list of timed reminders in memory, mirrors it to a JSON file and shows the entries whose
 * time has come. The methods share one state behind one mutex, and those that use the schedule
 * first call Load, which reads the file once. Changes to the schedule are written back at once
 * through Store, so nothing waits for shutdown. Poll does the showing and has to be called
 * repeatedly, as there is no timer or thread here.
 */
#include "engine/platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DesktopNotifier.h"

namespace engine {
namespace {

constexpr const char* kAppName = "Orb Vortex";
constexpr size_t kMaxEntries = 64;

// Guarded by gMutex. Only the schedule reaches the disk: channels and the presenter last as long
// as the process or until Reset, and nextId is worked out again from the stored identifiers.
struct State {
    bool loaded = false;
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    LocalNotifications::Presenter presenter;
};

std::mutex gMutex;
State gState;

void Record(const std::string& title, const std::string& text) {
    std::string line = "LocalNotifications:would show:" + title + ": " + text;
    Log::Info(line);
    // Without a usable data folder the line goes to the log alone.
    if (auto dir = DataDir::Ensure()) std::ofstream(*dir / LocalNotifications::kShownFile, std::ios::app) << line << "\n";
}

// Headless is tested first, so such a run never contacts the desktop service. The answer is true
// even when the text was only recorded.
bool ShowDefault(const std::string& title, const std::string& text) {
    if (Engine::IsHeadless() || !DesktopNotifier::Show(kAppName, title, text)) Record(title, text);
    return true;
}

// The schedule as the data folder holds it; anything unreadable is dropped with a warning.
void Load(State& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or unreadable file is not tried again on each call.
    s.loaded = true;
    std::ifstream in(DataDir::File(LocalNotifications::kScheduleFile));
    if (!in) return;
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& item : doc.at("scheduled")) {
            if (s.scheduled.size() >= kMaxEntries) break;
            ScheduledNotification n;
            n.id = item.at("id").get<int>();
            n.channel = item.at("channel").get<std::string>();
            n.title = item.at("title").get<std::string>();
            n.text = item.at("text").get<std::string>();
            n.fireTimeUtc = DateTime(item.at("fireTicks").get<int64_t>(), DateTimeKind::Utc);
            double repeat = item.at("repeatSeconds").get<double>();
            // Same rule as in Send: a repeat under 60 seconds, or one that is not finite, becomes
            // 0 and the reminder fires once.
            n.repeatSeconds = std::isfinite(repeat) && repeat >= 60 ? repeat : 0;
            s.scheduled.push_back(n);
            // Keeps new identifiers above the stored ones: after loading 3 and 7, the next Send
            // answers 8.
            s.nextId = std::max(s.nextId, n.id + 1);
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("LocalNotifications:the stored schedule is unreadable and is dropped: ") + e.what());
        // One bad entry drops the whole list, including entries read before it.
        s.scheduled.clear();
    }
}

void Store(const State& s) {
    auto dir = DataDir::Ensure();
    if (!dir) return;
    nlohmann::json list = nlohmann::json::array();
    // Load takes the time from fireTicks; fireTime is a readable copy that is not read back.
    for (const auto& n : s.scheduled)
        list.push_back({{"id", n.id},
                        {"channel", n.channel},
                        {"title", n.title},
                        {"text", n.text},
                        {"fireTicks", n.fireTimeUtc.Ticks()},
                        {"fireTime", n.fireTimeUtc.ToString() + " UTC"},
                        {"repeatSeconds", n.repeatSeconds}});
    std::filesystem::path path = *dir / LocalNotifications::kScheduleFile;
    // Written beside the real file and then renamed over it, so a write that fails part way leaves
    // the previous schedule in place.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"scheduled", list}}.dump(2) << "\n";
        if (!out) {
            Log::Warning("LocalNotifications:cannot write " + temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) Log::Warning("LocalNotifications:cannot write " + path.string() + ": " + ec.message());
}

}  // namespace

void LocalNotifications::CancelAll() {
    std::lock_guard lock(gMutex);
    Load(gState);
    gState.scheduled.clear();
    Store(gState);
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(gMutex);
    // Registering an identifier again replaces the channel, so identifiers stay unique.
    for (auto& c : gState.channels)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    gState.channels.push_back(channel);
}

bool LocalNotifications::HasChannel(const std::string& id) {
    std::lock_guard lock(gMutex);
    return std::any_of(gState.channels.begin(), gState.channels.end(), [&](const auto& c) { return c.id == id; });
}

int LocalNotifications::Send(const std::string& channel, const std::string& title, const std::string& text,
                             const DateTime& fireTimeLocal, double repeatSeconds) {
    std::lock_guard lock(gMutex);
    Load(gState);
    // New entries go to the back, so when 64 are held the one added longest ago makes room,
    // whatever its fire time.
    if (gState.scheduled.size() >= kMaxEntries) gState.scheduled.erase(gState.scheduled.begin());
    ScheduledNotification n;
    n.id = gState.nextId++;
    n.channel = channel;
    n.title = title;
    n.text = text;
    // Stored in UTC because Poll compares against UTC.
    n.fireTimeUtc = Clock::ToUtc(fireTimeLocal);
    n.repeatSeconds = std::isfinite(repeatSeconds) && repeatSeconds >= 60 ? repeatSeconds : 0;
    gState.scheduled.push_back(n);
    Store(gState);
    return n.id;
}

void LocalNotifications::Cancel(int id) {
    std::lock_guard lock(gMutex);
    Load(gState);
    auto& list = gState.scheduled;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& n) { return n.id == id; }), list.end());
    Store(gState);
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
    std::lock_guard lock(gMutex);
    Load(gState);
    return gState.scheduled;
}

void LocalNotifications::Poll(const DateTime& nowUtc) {
    // Due entries and the presenter are copied out under the lock and used after it is released.
    // The mutex is not recursive, so a presenter that called Send or Cancel while it was held
    // would deadlock.
    std::vector<ScheduledNotification> due;
    Presenter presenter;
    {
        std::lock_guard lock(gMutex);
        Load(gState);
        bool changed = false;
        auto& list = gState.scheduled;
        for (auto it = list.begin(); it != list.end();) {
            if (it->fireTimeUtc > nowUtc) {
                ++it;
                continue;
            }
            due.push_back(*it);
            changed = true;
            if (it->repeatSeconds > 0) {
                // A reminder missed while the game was closed is shown once, then moves on.
                double behind = nowUtc.SecondsSince(it->fireTimeUtc);
                // Skips all missed times in one step and lands strictly after now. With a repeat
                // of 3600 due at 10:00 and polled at 12:30, behind is 9000, steps is 2 + 1 = 3 and
                // the next time is 13:00. Polled exactly on time, steps is 1.
                double steps = std::floor(behind / it->repeatSeconds) + 1;
                it->fireTimeUtc = it->fireTimeUtc.AddSeconds(steps * it->repeatSeconds);
                ++it;
            } else {
                it = list.erase(it);
            }
        }
        // Saved before anything is shown, so a crash while showing does not bring the same
        // reminders back on the next run.
        if (changed) Store(gState);
        presenter = gState.presenter;
    }
    for (const auto& n : due) {
        if (presenter)
            presenter(n.title, n.text);
        else
            ShowDefault(n.title, n.text);
    }
}

void LocalNotifications::SetPresenter(Presenter presenter) {
    std::lock_guard lock(gMutex);
    gState.presenter = std::move(presenter);
}

void LocalNotifications::Reset() {
    std::lock_guard lock(gMutex);
    // Also drops the registered channels and the presenter; the file on disk is not touched.
    gState = State{};
}

}  // namespace engine
