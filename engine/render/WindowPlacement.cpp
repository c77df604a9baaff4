/*
 * Reads and writes the window's position, size and fullscreen flag as JSON, and fits them to a
 * display. Load() passes the file's text to Parse(), which starts from the defaults and takes over
 * only values that pass their checks. Save() writes the output of ToJson(), which Parse() can read
 * back. ClampedTo() returns an adjusted copy and leaves the original alone.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxCoordinate = 100000;

// Reads an integer member within [lo, hi]; leaves `out` alone (and says so) when it is not one.
bool ReadInt(const nlohmann::json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    // A missing key is not logged. A present one must be a JSON integer, so 640.0 is refused.
    if (it == j.end()) return false;
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        Log::Warning(std::string("WindowPlacement:Ignoring bad value for ") + key + ": " + it->dump());
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

}  // namespace

WindowPlacement WindowPlacement::Parse(std::string_view text) {
    WindowPlacement p;
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // takes the default path below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        Log::Warning("WindowPlacement:Not a window placement, using the default window");
        return p;
    }
    // Scratch copy, so half a pair never reaches p: a width of 800 without a valid height leaves
    // 640 by 960.
    WindowPlacement read = p;
    const bool hasW = ReadInt(j, "width", kMinSide, kMaxSide, read.width);
    const bool hasH = ReadInt(j, "height", kMinSide, kMaxSide, read.height);
    if (hasW && hasH) {  // a size is only taken whole
        p.width = read.width;
        p.height = read.height;
    }
    const bool hasX = ReadInt(j, "x", -kMaxCoordinate, kMaxCoordinate, read.x);
    const bool hasY = ReadInt(j, "y", -kMaxCoordinate, kMaxCoordinate, read.y);
    if (hasX && hasY) {
        p.x = read.x;
        p.y = read.y;
        p.hasPosition = true;
    }
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (it->is_boolean())
            p.fullscreen = it->get<bool>();
        else
            Log::Warning("WindowPlacement:Ignoring bad value for fullscreen: " + it->dump());
    }
    return p;
}

std::string WindowPlacement::ToJson() const {
    nlohmann::ordered_json j;
    // Leaving x and y out makes Parse() keep hasPosition false.
    if (hasPosition) {
        j["x"] = x;
        j["y"] = y;
    }
    j["width"] = width;
    j["height"] = height;
    j["fullscreen"] = fullscreen;
    return j.dump(2) + "\n";
}

WindowPlacement WindowPlacement::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
    // Written beside and renamed over, so a crash mid-write keeps the old file.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename, since Windows may refuse to rename
        // an open file. The flush brings out write errors while they can still be reported.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << ToJson()) || !out.flush()) {
            Log::Warning("WindowPlacement:Cannot write " + tmp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Log::Warning("WindowPlacement:Cannot write " + file.string() + ": " + ec.message());
        // Reuses ec, whose message has already been logged.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

WindowPlacement WindowPlacement::ClampedTo(const Rect& usable) const {
    WindowPlacement p = *this;
    // Written as a negation so that NaN sides are turned away too.
    if (!(usable.w >= 1 && usable.h >= 1)) return p;
    const int uw = static_cast<int>(usable.w), uh = static_cast<int>(usable.h);
    const int ux = static_cast<int>(usable.x), uy = static_cast<int>(usable.y);
    // std::clamp needs its low bound no greater than its high one; on an area 150 wide both become
    // 150.
    p.width = std::clamp(p.width, std::min(kMinSide, uw), uw);
    p.height = std::clamp(p.height, std::min(kMinSide, uh), uh);
    if (p.hasPosition) {
        // Must follow the size clamp, because the limit depends on the final width. On an area
        // 1920 wide starting at 0, a 640 wide window saved at x = 3000 moves to 1280.
        p.x = std::clamp(p.x, ux, ux + uw - p.width);
        p.y = std::clamp(p.y, uy, uy + uh - p.height);
    }
    return p;
}

}  // namespace engine
