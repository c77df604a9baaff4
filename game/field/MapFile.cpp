/*
 * Turns map text into ball records and back, and checks level names. Parsing rests on small
 * readers that throw an error naming the spot; Parse catches it and stores the message, so a
 * failed read comes back as a partly filled result instead of an exception. The centre is read
 * before the balls, and each of the two has its flag set only once it is complete. Writing emits
 * the number forms that parsing insists on: reals for the centre, integers for the balls.
 */
#include "game/field/MapFile.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so Parse needs a separate catch for it.
struct ReadError {
    std::string what;
};

const Json& Member(const Json& obj, const char* name, const std::string& where) {
    if (!obj.is_object()) throw ReadError{where + " is not an object"};
    auto it = obj.find(name);
    if (it == obj.end()) throw ReadError{where + " has no member \"" + name + "\""};
    return *it;
}

int64_t ReadInteger(const Json& obj, const char* name, const std::string& where) {
    const Json& v = Member(obj, name, where);
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        // Huge unsigned values are clamped, not wrapped: 18446744073709551615 would turn into -1
        // in a plain cast, but here becomes the largest int64_t and then fails the range checks in
        // Parse.
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    throw ReadError{where + "." + name + " is not an integer"};
}

}  // namespace

MapFileContent MapFile::Parse(std::string_view text) {
    MapFileContent out;
    if (text.size() > kMaxTextBytes) {
        out.error = "map text too large (" + std::to_string(text.size()) + " bytes)";
        return out;
    }
    // With exceptions switched off, bad syntax yields a discarded value to test for.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        out.error = "not valid JSON";
        return out;
    }
    try {
        const Json& pos = Member(Member(root, "Center", "map"), "Position", "Center");
        if (!pos.is_array() || pos.size() != 3) throw ReadError{"Center.Position is not an array of three numbers"};
        float xyz[3];
        for (int i = 0; i < 3; ++i) {
            // A JSON integer is refused here: 0 fails while 0.0 passes.
            if (!pos[i].is_number_float())
                throw ReadError{"Center.Position[" + std::to_string(i) + "] is not a real number"};
            double d = pos[i].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e6)
                throw ReadError{"Center.Position[" + std::to_string(i) + "] is out of range"};
            xyz[i] = static_cast<float>(d);
        }
        out.center = {xyz[0], xyz[1], xyz[2]};
        out.hasCenter = true;

        const Json& list = Member(root, "BallList", "map");
        if (!list.is_array()) throw ReadError{"BallList is not an array"};
        // The cap only limits the memory reserved up front; a longer list still grows past it.
        out.balls.reserve(std::min<size_t>(list.size(), 4096));
        for (size_t n = 0; n < list.size(); ++n) {
            const Json& b = list[n];
            const std::string where = "BallList[" + std::to_string(n) + "]";
            int64_t type = ReadInteger(b, "BallType", where);
            int64_t color = ReadInteger(b, "ColorType", where);
            int64_t layer = ReadInteger(b, "Layer", where);
            int64_t phase = ReadInteger(b, "Phase", where);
            int64_t index = ReadInteger(b, "Index", where);
            // Tested before the skippable checks, so an entry with layer 20 ends the read even
            // when its colour is also bad. Balls added earlier stay in the result and hasBalls
            // stays false.
            if (layer > kMaxLayer)
                throw ReadError{where + ".Layer " + std::to_string(layer) + " is beyond the outermost ring " +
                                std::to_string(kMaxLayer) + " a cluster can hold"};
            // The first failing member is the one named in the log. The index limit grows with the
            // layer: layer 3 admits 0 to 4, so 5 is skipped.
            const char* bad = nullptr;
            if (type < 0 || type >= kBallTypeCount)
                bad = "BallType";
            else if (color < 0 || color >= kColorTypeCount)
                bad = "ColorType";
            else if (layer < 0)
                bad = "Layer";
            else if (phase < 0 || phase > 5)
                bad = "Phase";
            else if (index < 0 || index > layer + 1)
                bad = "Index";
            if (bad) {
                engine::Log::Error("Map:" + where + " skipped, " + bad + " out of range");
                ++out.skippedBalls;
                continue;
            }
            out.balls.push_back({static_cast<EBallType>(type), static_cast<EColorType>(color),
                                 static_cast<int32_t>(layer), static_cast<int32_t>(phase),
                                 static_cast<int32_t>(index)});
        }
        // Set even when entries were skipped; a throw in the loop leaves it false.
        out.hasBalls = true;
    } catch (const ReadError& e) {
        out.error = e.what;
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

std::string MapFile::Write(engine::Vec3 center, const std::vector<BallSignificantData>& balls) {
    // The ordered variant keeps members in insertion order, where the plain json type would sort
    // them by name.
    nlohmann::ordered_json root;
    // Widened to double so that whole values print with a fraction, 3 as 3.0, which Parse
    // requires.
    root["Center"]["Position"] = nlohmann::ordered_json::array(
        {static_cast<double>(center.x), static_cast<double>(center.y), static_cast<double>(center.z)});
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& b : balls) {
        nlohmann::ordered_json e;
        e["BallType"] = static_cast<int32_t>(b.mBallType);
        e["ColorType"] = static_cast<int32_t>(b.mColorType);
        e["Layer"] = b.mLayer;
        e["Phase"] = b.mPhase;
        e["Index"] = b.mIndex;
        list.push_back(std::move(e));
    }
    root["BallList"] = std::move(list);
    return root.dump();
}

std::optional<uint16_t> MapFile::ParseMapName(std::string_view name) {
    // Five digits bound the value to 99999, which fits unsigned; 65536 is then turned away by the
    // range test, while 007 reads as 7.
    if (name.empty() || name.size() > 5) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc{} || ptr != name.data() + name.size() || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace game
