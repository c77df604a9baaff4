#include "EditorOptions.h"

#include <charconv>
#include <cstdio>

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const char* EditorOptions::Usage() {
    return "usage: orbvortex-editor [--maps-dir DIR] [--data-dir DIR] [--size WxH] [--seed S]\n"
           "                        [--headless] [--script FILE] [--report FILE] [--frames N] [--screenshot FILE]\n"
           "                        [--version]\n";
}

std::optional<EditorOptions> EditorOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    EditorOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--maps-dir") {
            if (!value(o.mapsDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(o.report)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) {
                if (error.empty()) error = "--frames needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) {
                if (error.empty()) error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            int w = 0, h = 0;
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                if (error.empty()) error = "--size needs WIDTHxHEIGHT in pixels, got '" + v + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}
