#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain log lines at three levels. Sinks see every line; tests attach one to assert on messages.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output can be silenced (tools that print data on stdout, quiet tests).
    static void SetConsoleEnabled(bool enabled);
    // Console lines below this level are left out; sinks and the log file still see them.
    static void SetConsoleLevel(LogLevel minimum);
    // Every line also goes, with its time, to a new file at `path`; false (said on the console) when
    // the file cannot be made.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
};

// Captures every line written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return mLines; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { mLines.clear(); }

private:
    int mSinkId;
    std::vector<Line> mLines;
};

}  // namespace engine
