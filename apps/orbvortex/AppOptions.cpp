#include "AppOptions.h"

#include <charconv>
#include <cstdio>

#include "engine/platform/DateTime.h"

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 4096;
constexpr int64_t kMaxPixels = int64_t{3840} * 2160;

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: orbvortex [--headless] [--frames N] [--screenshot FILE] [--seed S] [--data-dir DIR]\n"
           "                 [--level N] [--map-file PATH] [--script FILE] [--report FILE] [--max-frames F]\n"
           "                 [--size WxH] [--renderer software|accelerated] [--show-fps] [--version]\n"
           "                 [--now YYYY-MM-DDTHH:MM:SS[+HH:MM]] [--offline] [--verbose] [--record FILE]\n"
           "       orbvortex [--headless] [--report FILE] --replay FILE   play a recorded level again\n"
           "       orbvortex [--data-dir DIR] --progress   print the stored progress as JSON\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--progress") {
            o.progress = true;
            o.headless = true;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--frames" || a == "--max-frames") {
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) {
                if (error.empty()) error = a + " needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            (a == "--frames" ? o.frames : o.maxFrames) = n;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) {
                if (error.empty()) error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--level") {
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 1 || o.level > 65535) {
                if (error.empty()) error = "--level needs a level number 1..65535, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            int w = 0, h = 0;
            // No bigger than a screen can be: a frame of 8192x8192 takes seconds to draw.
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < kMinSide || h < kMinSide ||
                w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels) {
                if (error.empty())
                    error = "--size needs WIDTHxHEIGHT in pixels, each side 64 to 4096 and at most 3840x2160 in all, got '" +
                            v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--now") {
            if (!value(o.now) || !engine::DateTime::ParseIso8601(o.now)) {
                if (error.empty()) error = "--now needs YYYY-MM-DDTHH:MM:SS with an optional zone, got '" + o.now + "'";
                return std::nullopt;
            }
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--renderer") {
            if (!value(v) || (v != "software" && v != "accelerated")) {
                if (error.empty()) error = "--renderer takes software or accelerated, got '" + v + "'";
                return std::nullopt;
            }
            o.renderer = v;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--map-file") {
            if (!value(o.mapFile)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(o.report)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}
