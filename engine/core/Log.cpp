/*
 * Routes each message to a console logger, an optional log file and the registered sinks, all held
 * in one LogState behind its mutex. Write feeds the two loggers under the lock, copies the sinks,
 * and calls them after the lock is released. LogCapture builds on this by registering a sink that
 * appends to its own list and removing it on destruction.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Ids only grow, so the map's key order is also the order in which sinks were added and are
    // called.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleMin = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::logger> file;

    LogState() {
        logger = std::make_shared<spdlog::logger>("orbvortex", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger->set_pattern("%^[%l]%$ %v");
        // Lets all three levels through; the console threshold is applied in Write through
        // consoleMin.
        logger->set_level(spdlog::level::info);
    }
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::string text(message);
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        auto put = [&](spdlog::logger& logger) {
            switch (level) {
                case LogLevel::Info: logger.info(text); break;
                case LogLevel::Warning: logger.warn(text); break;
                case LogLevel::Error: logger.error(text); break;
            }
        };
        // The comparison relies on the enumerators being declared from least to most severe.
        if (state.console && level >= state.consoleMin) put(*state.logger);
        if (state.file) put(*state.file);
        // Sinks are copied to run outside the lock. The mutex is not recursive, so a sink that
        // logs or calls RemoveSink under it would deadlock.
        for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Log::SetConsoleLevel(LogLevel minimum) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleMin = minimum;
}

bool Log::OpenFile(const std::string& path) {
    std::shared_ptr<spdlog::logger> file;
    try {
        // The true argument truncates an existing file. The logger is fully set up in a local
        // first, so a failure leaves any earlier log file in use.
        file = std::make_shared<spdlog::logger>("orbvortex-file",
                                                std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        file->set_level(spdlog::level::info);
        // Warnings and errors reach the disk at once, while info lines may wait in the buffer
        // until a later flush.
        file->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        // Must run before the lock below is taken, since Warning locks the same mutex.
        Warning("Log:Cannot write the log file " + path + ": " + e.what());
        return false;
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file = std::move(file);
    return true;
}

void Log::CloseFile() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) state.file->flush();
    state.file.reset();
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address; the deleted copy operations
    // ensure that.
    mSinkId = Log::AddSink([this](LogLevel level, const std::string& text) { mLines.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(mSinkId); }

bool LogCapture::Contains(std::string_view text) const {
    for (auto& line : mLines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& line : mLines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& line : mLines)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
