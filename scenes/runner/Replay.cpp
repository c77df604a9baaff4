/*
 * Turns a recorded play into JSON and back, and takes and restores the state it starts from.
 * CaptureStart fills a Replay from the running game and ToJson writes it; Load reads a file and
 * hands the text to Parse, which gives up at the first bad value. Mismatch tells whether this game
 * has the same build and map, and ApplyStart puts back the random seed, fixed step, clocks and
 * curtain. ToJson and Parse mirror each other field by field, so a change to one needs the same
 * change in the other.
 */
#include "scenes/runner/Replay.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/platform/Clock.h"
#include "game/data/VersionInfo.h"
#include "game/flow/GameLogic.h"

using engine::InputEvent;
using engine::InputTape;
using engine::PlayerPrefs;
using Json = nlohmann::ordered_json;

namespace {

// The tables whose contents become part of the build name. Their order counts too, since the names
// and hashes are joined before being hashed again.
constexpr const char* kTables[] = {"Guide", "IAP", "Item", "Level", "Lock", "Strings", "TaskStep"};
// Indexed by the variant's index() when writing, so the names must stand in the order of the
// alternatives in PlayerPrefs::Value. The assertion below compares only the number of them.
constexpr const char* kPrefTypes[] = {"int", "float", "bool", "string", "int64", "double"};
static_assert(std::size(kPrefTypes) == std::variant_size_v<PlayerPrefs::Value>);
// Limits in pixels for each side of the starting size and of every recorded resize.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Fills sixteen digits from the right, four bits at a time, keeping leading zeros: 255 gives
// fourteen zeros and then "ff". FromHex accepts exactly this form.
std::string Hex(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}

// Strict counterpart of Hex: any other length, a capital letter or a prefix gives nullopt.
std::optional<uint64_t> FromHex(const std::string& s) {
    if (s.size() != 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<uint64_t>(d);
    }
    return v;
}

// Floats are written as doubles, which read back to the very same float.
Json Pair(engine::Vec2 v) { return Json::array({static_cast<double>(v.x), static_cast<double>(v.y)}); }

// Writes one event with the index of its frame under "f" and a type name under "t"; the other keys
// depend on the type. Reader::Event reads the same keys back.
Json EventJson(size_t frame, const InputEvent& e) {
    Json j;
    j["f"] = frame;
    switch (e.type) {
        case InputEvent::Type::Key:
            j["t"] = "key";
            j["k"] = engine::KeyCodeName(e.key);
            j["d"] = e.down;
            // Repeat and position are written only when set, and Reader::Event asks for them only
            // if they are present.
            if (e.repeat) j["r"] = true;
            if (e.hasPosition) j["p"] = Pair(e.position);
            break;
        case InputEvent::Type::MouseMove:
            j["t"] = "move";
            j["p"] = Pair(e.position);
            break;
        case InputEvent::Type::Wheel:
            j["t"] = "wheel";
            j["p"] = Pair(e.wheel);
            break;
        case InputEvent::Type::Touch:
            j["t"] = "touch";
            j["id"] = e.finger;
            j["ph"] = static_cast<int>(e.phase);
            j["p"] = Pair(e.position);
            break;
        case InputEvent::Type::Text:
            j["t"] = "text";
            j["s"] = e.text;
            break;
        case InputEvent::Type::FocusLost: j["t"] = "focus"; break;
        case InputEvent::Type::GamepadAxis:
            j["t"] = "axis";
            j["a"] = engine::GamepadAxisName(e.axis);
            j["v"] = static_cast<double>(e.axisValue);
            break;
    }
    return j;
}

// The type is stored beside the value because a JSON number alone can't tell int from int64 or
// float from double, and the value has to return as the same alternative of the variant.
Json PrefsJson(const PlayerPrefs::Snapshot& prefs) {
    Json list = Json::array();
    for (const auto& [key, value] : prefs) {
        Json j;
        j["key"] = key;
        j["type"] = kPrefTypes[value.index()];
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>)
                j["value"] = static_cast<double>(v);
            else
                j["value"] = v;
        }, value);
        list.push_back(std::move(j));
    }
    return list;
}

// A replay is outside input: every read checks what it finds.
class Reader {
public:
    // Empty until a read fails, then the reason for the first failure.
    std::string error;

    bool Fail(const std::string& why) {
        // Later failures don't replace the first reason, so the most specific message survives
        // when callers fail in turn. Returning false lets a check end with "return Fail(...)".
        if (error.empty()) error = why;
        return false;
    }
    // The returned pointer leads into `obj` and is good only while that object lives unchanged. A
    // missing field is an error, so optional ones must be tested with contains() first.
    const Json* Field(const Json& obj, const char* name) {
        if (!obj.is_object()) return Fail("expected an object"), nullptr;
        auto it = obj.find(name);
        if (it == obj.end()) return Fail(std::string("no \"") + name + "\""), nullptr;
        return &*it;
    }
    bool Double(const Json& obj, const char* name, double& out) {
        const Json* v = Field(obj, name);
        if (!v) return false;
        if (!v->is_number() || !std::isfinite(v->get<double>())) return Fail(std::string("\"") + name + "\" is not a number");
        out = v->get<double>();
        return true;
    }
    bool Float(const Json& obj, const char* name, float& out) {
        double d;
        if (!Double(obj, name, d)) return false;
        // Compared while still a double, because converting a value beyond the float range is
        // undefined. 1e39 is refused here.
        if (std::fabs(d) > std::numeric_limits<float>::max()) return Fail(std::string("\"") + name + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }
    // Accepts whole numbers from `lo` to `hi`, both included, and leaves `out` alone on failure.
    // The library keeps unsigned and signed integers apart: the unsigned branch is needed for
    // seeds above the int64 range, and std::cmp_* compares by value, so -1 never passes as a huge
    // unsigned number. A number written as 2.0 is a floating one and is refused.
    template <typename T>
    bool Integer(const Json& obj, const char* name, T& out, T lo, T hi) {
        const Json* v = Field(obj, name);
        if (!v) return false;
        if (v->is_number_unsigned()) {
            const uint64_t u = v->get<uint64_t>();
            if (std::cmp_greater_equal(u, lo) && std::cmp_less_equal(u, hi)) return out = static_cast<T>(u), true;
        } else if (v->is_number_integer()) {
            const int64_t i = v->get<int64_t>();
            if (std::cmp_greater_equal(i, lo) && std::cmp_less_equal(i, hi)) return out = static_cast<T>(i), true;
        }
        return Fail(std::string("\"") + name + "\" is not a whole number in range");
    }
    bool String(const Json& obj, const char* name, std::string& out) {
        const Json* v = Field(obj, name);
        if (!v) return false;
        if (!v->is_string()) return Fail(std::string("\"") + name + "\" is not text");
        out = v->get<std::string>();
        return true;
    }
    bool Bool(const Json& obj, const char* name, bool& out) {
        const Json* v = Field(obj, name);
        if (!v) return false;
        if (!v->is_boolean()) return Fail(std::string("\"") + name + "\" is not true or false");
        out = v->get<bool>();
        return true;
    }
    bool Point(const Json& obj, const char* name, engine::Vec2& out) {
        const Json* v = Field(obj, name);
        if (!v) return false;
        // The size is tested before the elements are touched, as indexing a constant array past
        // its end is undefined.
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return Fail(std::string("\"") + name + "\" is not a pair of numbers");
        const double x = (*v)[0].get<double>(), y = (*v)[1].get<double>();
        constexpr double kFar = 1e7;  // far outside any screen
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFar || std::fabs(y) > kFar)
            return Fail(std::string("\"") + name + "\" is out of range");
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // Reads one event into `e` and its frame index into `frame`. `frames` is the number of
    // recorded frames, so with 100 of them the last valid index is 99. On false both outputs may
    // be partly filled and are not to be used.
    bool Event(const Json& j, size_t frames, size_t& frame, InputEvent& e) {
        if (!Integer<size_t>(j, "f", frame, 0, Replay::kMaxFrames)) return false;
        if (frame >= frames) return Fail("an event names no recorded frame");
        std::string type, name;
        if (!String(j, "t", type)) return false;
        if (type == "key") {
            e.type = InputEvent::Type::Key;
            if (!String(j, "k", name) || !Bool(j, "d", e.down)) return false;
            e.key = engine::KeyCodeFromName(name);
            // None is also what an unknown name gives, so it can't be a recorded key.
            if (e.key == engine::KeyCode::None) return Fail("no key named '" + name + "'");
            if (j.contains("r") && !Bool(j, "r", e.repeat)) return false;
            e.hasPosition = j.contains("p");
            if (e.hasPosition && !Point(j, "p", e.position)) return false;
        } else if (type == "move") {
            e.type = InputEvent::Type::MouseMove;
            if (!Point(j, "p", e.position)) return false;
        } else if (type == "wheel") {
            e.type = InputEvent::Type::Wheel;
            if (!Point(j, "p", e.wheel)) return false;
        } else if (type == "touch") {
            e.type = InputEvent::Type::Touch;
            int phase = 0;
            // The finger id may be any int64, but the phase is limited to the enum's range because
            // it is cast to TouchPhase below.
            if (!Integer<int64_t>(j, "id", e.finger, std::numeric_limits<int64_t>::min(),
                                  std::numeric_limits<int64_t>::max()) ||
                !Integer(j, "ph", phase, 0, static_cast<int>(engine::TouchPhase::Canceled)) || !Point(j, "p", e.position))
                return false;
            e.phase = static_cast<engine::TouchPhase>(phase);
        } else if (type == "text") {
            e.type = InputEvent::Type::Text;
            if (!String(j, "s", e.text)) return false;
            if (e.text.size() > engine::Input::kMaxTextPerFrame) return Fail("a text event is too long");
        } else if (type == "focus") {
            e.type = InputEvent::Type::FocusLost;
        } else if (type == "axis") {
            e.type = InputEvent::Type::GamepadAxis;
            if (!String(j, "a", name)) return false;
            if (!engine::GamepadAxisFromName(name, e.axis)) return Fail("no stick axis named '" + name + "'");
            if (!Float(j, "v", e.axisValue)) return false;
            // The same range is demanded of the stick positions at the start of the replay.
            if (e.axisValue < -1 || e.axisValue > 1) return Fail("an axis value is outside -1..1");
        } else {
            return Fail("unknown event type '" + type + "'");
        }
        return true;
    }

    // The type name chooses both the check and the variant's alternative: 3000000000 passes as
    // "int64" but is out of range as "int". Keys and strings are held to the store's own size
    // limits.
    bool Pref(const Json& j, PlayerPrefs::Snapshot& prefs) {
        std::string key, type;
        if (!String(j, "key", key) || !String(j, "type", type)) return false;
        if (key.size() > PlayerPrefs::kMaxKeyBytes) return Fail("a stored key is too long");
        const Json* v = Field(j, "value");
        if (!v) return false;
        PlayerPrefs::Value value;
        if (type == "int") {
            int32_t i = 0;
            if (!Integer(j, "value", i, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) return false;
            value = i;
        } else if (type == "int64") {
            int64_t i = 0;
            if (!Integer(j, "value", i, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())) return false;
            value = i;
        } else if (type == "float") {
            float f = 0;
            if (!Float(j, "value", f)) return false;
            value = f;
        } else if (type == "double") {
            double d = 0;
            if (!Double(j, "value", d)) return false;
            value = d;
        } else if (type == "bool") {
            bool b = false;
            if (!Bool(j, "value", b)) return false;
            value = b;
        } else if (type == "string") {
            std::string s;
            if (!String(j, "value", s)) return false;
            if (s.size() >= PlayerPrefs::kMaxValueBytes) return Fail("a stored value is too long");
            value = std::move(s);
        } else {
            return Fail("unknown stored type '" + type + "'");
        }
        // If a key appears twice, the later entry wins.
        prefs.insert_or_assign(std::move(key), std::move(value));
        return true;
    }
};

// Deeper nesting than a replay has is refused before it is parsed.
bool NestingWithin(std::string_view text, int limit) {
    // Counts brackets only, without checking that they match; the parser does that later. With a
    // limit of 2, [[1]] passes and [[[1]]] is refused at its third bracket.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings don't nest. A backslash takes the next character with it, so an
        // escaped quote doesn't end the string.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

}  // namespace

// FNV-1a in 64 bits: each byte is mixed in before the multiplication, which wraps, so the order of
// bytes matters. Bytes are taken as unsigned, otherwise those above 127 would be sign-extended and
// change the result. The values are stored in replays, so altering this makes existing ones
// mismatch.
uint64_t Replay::Hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Joins the tables into text such as "Guide:<hash>;IAP:<hash>;" and hashes that, giving version,
// build number and table hash with plus signs between. Editing a listed table therefore changes
// the build even if the version stays.
std::string Replay::CurrentBuild() {
    std::string tables;
    for (const char* name : kTables) {
        auto bytes = engine::Resources::LoadBytes(std::string("Xml/") + name + ".bytes");
        tables += name;
        tables += ':';
        // A table that can't be loaded leaves nothing after its colon, which differs from an empty
        // table, since that still has a hash.
        if (bytes) tables += Hex(Hash({reinterpret_cast<const char*>(bytes->data()), bytes->size()}));
        tables += ';';
    }
    const auto& channel = StaticData::VersionInfo::CurChannelInfo();
    return channel.mVersion + "+" + std::to_string(channel.mBuildVersion) + "+" + Hex(Hash(tables));
}

// Hashes the map text as loaded; nullopt means there is no such map.
std::optional<uint64_t> Replay::MapHash(int level) {
    auto text = engine::Resources::LoadText("Map/" + std::to_string(level));
    if (!text) return std::nullopt;
    return Hash(*text);
}

// Returns an empty string when the replay fits this game, otherwise the reason it doesn't. The map
// needs its own check because the build name covers only the tables.
std::string Replay::Mismatch() const {
    const std::string current = CurrentBuild();
    if (build != current)
        return "the replay was recorded with build " + build + " and this game is build " + current;
    auto map = MapHash(level);
    if (!map) return "level " + std::to_string(level) + " of the replay has no map in this game";
    if (*map != mapHash)
        return "the map of level " + std::to_string(level) + " is not the one the replay was recorded on (map hash " +
               Hex(*map) + ", recorded " + Hex(mapHash) + ")";
    return {};
}

// Looks at the first character that isn't white space and nothing more, so true is no promise that
// Parse will accept the text. Blank text gives false.
bool Replay::LooksLikeReplay(std::string_view text) {
    const size_t at = text.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && text[at] == '{';
}

// Writes the frames as three lists: a time for every frame, and resizes and events that name their
// frame by index. Most of the bulk is thus plain numbers, and frames without input cost just their
// time.
std::string Replay::ToJson() const {
    Json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["build"] = build;
    j["seed"] = seed;
    j["level"] = level;
    j["mapHash"] = Hex(mapHash);
    j["size"] = Json::array({width, height});
    j["clock"] = {{"utc", clockUtc}, {"offset", clockOffset}};
    j["time"] = {{"delta", static_cast<double>(clocks.delta)},
                 {"unscaledDelta", static_cast<double>(clocks.unscaledDelta)},
                 {"elapsed", clocks.elapsed},
                 {"unscaledElapsed", clocks.unscaledElapsed},
                 {"timeScale", static_cast<double>(clocks.timeScale)},
                 {"frameCount", clocks.frameCount}};
    if (curtain)
        j["curtain"] = {{"time", static_cast<double>(curtain->time)},
                        {"elapsed", static_cast<double>(curtain->elapsed)},
                        {"alpha", static_cast<double>(curtain->alpha)}};
    else
        j["curtain"] = nullptr;
    Json keys = Json::array();
    for (engine::KeyCode k : input.heldKeys) keys.push_back(engine::KeyCodeName(k));
    Json axes = Json::array();
    for (float a : input.padAxes) axes.push_back(static_cast<double>(a));
    j["input"] = {{"mouse", Pair(input.mouse)}, {"device", static_cast<int>(input.device)}, {"keys", keys}, {"axes", axes}};
    j["prefs"] = PrefsJson(prefs);
    Json deltas = Json::array(), events = Json::array(), resizes = Json::array();
    for (size_t f = 0; f < frames.size(); ++f) {
        deltas.push_back(static_cast<double>(frames[f].delta));
        // A width above 0 marks a frame with a resize. One to 800 by 600 in frame 12 becomes [12,
        // 800, 600].
        if (frames[f].width > 0) resizes.push_back(Json::array({f, frames[f].width, frames[f].height}));
        // Events are written frame by frame in their order within the frame. Parse appends them in
        // list order, so that order is kept.
        for (const InputEvent& e : frames[f].events) events.push_back(EventJson(f, e));
    }
    j["frames"] = std::move(deltas);
    j["resizes"] = std::move(resizes);
    j["events"] = std::move(events);
    // Parsed without exceptions, so text that isn't JSON becomes null here. Parse takes only an
    // object as the report.
    Json rep = Json::parse(report, nullptr, false);
    j["report"] = rep.is_discarded() ? Json() : rep;
    // With `replace`, bytes that aren't valid UTF-8, in a stored string for instance, become the
    // replacement character; the default handler would throw.
    return j.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Works from cheap checks to dear ones: size, nesting, JSON syntax, format name, version, then the
// fields. On failure it returns nullopt with `error` set, and the partly filled Replay is dropped.
std::optional<Replay> Replay::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (!NestingWithin(text, kMaxNesting)) {
        error = "the replay is not a replay (nested too deeply)";
        return std::nullopt;
    }
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the replay is not valid JSON (cut short or damaged?)";
        return std::nullopt;
    }
    Reader in;
    Replay r;
    std::string format;
    int version = 0;
    // Reads in.error when called, so the reason must be recorded first; hence the returns below
    // that run in.Fail and then fail() in one comma expression.
    auto fail = [&]() -> std::optional<Replay> {
        error = "the replay is damaged: " + in.error;
        return std::nullopt;
    };
    // Has its own message, so that some other JSON file is not reported as a damaged replay.
    if (!in.String(j, "format", format) || format != kFormat) {
        error = "the file is not an Orb Vortex replay";
        return std::nullopt;
    }
    if (!in.Integer(j, "version", version, 0, 1 << 20)) return fail();
    // Tested before the remaining fields are read, because another version may lay them out
    // differently. The user then hears of the version and not of damage.
    if (version != kVersion) {
        error = "the replay has format version " + std::to_string(version) + "; this game reads version " +
                std::to_string(kVersion);
        return std::nullopt;
    }
    std::string mapHash;
    if (!in.String(j, "build", r.build) || !in.Integer<uint64_t>(j, "seed", r.seed, 0, UINT64_MAX) ||
        !in.Integer(j, "level", r.level, 1, 65535) || !in.String(j, "mapHash", mapHash))
        return fail();
    auto hash = FromHex(mapHash);
    if (!hash) return in.Fail("\"mapHash\" is not 16 hex digits"), fail();
    r.mapHash = *hash;

    const Json* size = in.Field(j, "size");
    if (!size) return fail();
    if (!size->is_array() || size->size() != 2) return in.Fail("\"size\" is not [width, height]"), fail();
    // Integer reads named fields, so the two elements are wrapped in a small object to get the
    // same range checks. The resizes below do likewise.
    Json sizeObj = {{"w", (*size)[0]}, {"h", (*size)[1]}};
    if (!in.Integer(sizeObj, "w", r.width, kMinSide, kMaxSide) || !in.Integer(sizeObj, "h", r.height, kMinSide, kMaxSide))
        return fail();

    const Json* clock = in.Field(j, "clock");
    if (!clock || !in.Integer<int64_t>(*clock, "utc", r.clockUtc, std::numeric_limits<int64_t>::min(),
                                               std::numeric_limits<int64_t>::max()) ||
        !in.Integer(*clock, "offset", r.clockOffset, -18 * 3600, 18 * 3600))
        return fail();

    const Json* time = in.Field(j, "time");
    if (!time || !in.Float(*time, "delta", r.clocks.delta) || !in.Float(*time, "unscaledDelta", r.clocks.unscaledDelta) ||
        !in.Double(*time, "elapsed", r.clocks.elapsed) || !in.Double(*time, "unscaledElapsed", r.clocks.unscaledElapsed) ||
        !in.Float(*time, "timeScale", r.clocks.timeScale) ||
        !in.Integer<int64_t>(*time, "frameCount", r.clocks.frameCount, 0, std::numeric_limits<int64_t>::max()))
        return fail();

    const Json* curtain = in.Field(j, "curtain");
    if (!curtain) return fail();
    // Null means no curtain was running at the start and leaves r.curtain empty. The field itself
    // must still be there.
    if (!curtain->is_null()) {
        game::ScreenSwitchBlackout::Progress p;
        if (!in.Float(*curtain, "time", p.time) || !in.Float(*curtain, "elapsed", p.elapsed) ||
            !in.Float(*curtain, "alpha", p.alpha))
            return fail();
        r.curtain = p;
    }

    const Json* input = in.Field(j, "input");
    int device = 0;
    if (!input || !in.Point(*input, "mouse", r.input.mouse) ||
        !in.Integer(*input, "device", device, 0, static_cast<int>(engine::Input::Device::Gamepad)))
        return fail();
    r.input.device = static_cast<engine::Input::Device>(device);
    const Json* keys = in.Field(*input, "keys");
    const Json* axes = in.Field(*input, "axes");
    if (!keys || !axes) return fail();
    if (!keys->is_array() || keys->size() > static_cast<size_t>(engine::kKeyCodeCount))
        return in.Fail("\"keys\" is not a list of keys"), fail();
    for (const Json& k : *keys) {
        engine::KeyCode key = k.is_string() ? engine::KeyCodeFromName(k.get<std::string>()) : engine::KeyCode::None;
        if (key == engine::KeyCode::None) return in.Fail("\"keys\" names an unknown key"), fail();
        r.input.heldKeys.push_back(key);
    }
    if (!axes->is_array() || axes->size() != r.input.padAxes.size()) return in.Fail("\"axes\" is not six numbers"), fail();
    for (size_t i = 0; i < r.input.padAxes.size(); ++i) {
        const Json& a = (*axes)[i];
        // Written as "not within 1" so that a NaN, for which any comparison is false, would be
        // refused too. The frame times below are tested in the same way.
        if (!a.is_number() || !(std::fabs(a.get<double>()) <= 1)) return in.Fail("\"axes\" holds a value outside -1..1"), fail();
        r.input.padAxes[i] = static_cast<float>(a.get<double>());
    }

    const Json* prefs = in.Field(j, "prefs");
    if (!prefs) return fail();
    if (!prefs->is_array() || prefs->size() > kMaxPrefs) return in.Fail("\"prefs\" is not a list of stored values"), fail();
    for (const Json& p : *prefs)
        if (!in.Pref(p, r.prefs)) return fail();

    const Json* frames = in.Field(j, "frames");
    if (!frames) return fail();
    // At least one frame is required. The resize check below uses size() - 1 as its upper limit,
    // which would wrap round to a huge number for an empty list.
    if (!frames->is_array() || frames->empty() || frames->size() > kMaxFrames)
        return in.Fail("\"frames\" is not a list of frame times"), fail();
    r.frames.resize(frames->size());
    for (size_t f = 0; f < frames->size(); ++f) {
        const Json& d = (*frames)[f];
        if (!d.is_number() || !(d.get<double>() >= 0 && d.get<double>() <= 1))
            return in.Fail("a frame time is not 0..1 seconds"), fail();
        r.frames[f].delta = static_cast<float>(d.get<double>());
    }
    const Json* resizes = in.Field(j, "resizes");
    if (!resizes) return fail();
    if (!resizes->is_array() || resizes->size() > r.frames.size()) return in.Fail("\"resizes\" is not a list"), fail();
    for (const Json& rs : *resizes) {
        if (!rs.is_array() || rs.size() != 3) return in.Fail("a resize is not [frame, width, height]"), fail();
        Json obj = {{"f", rs[0]}, {"w", rs[1]}, {"h", rs[2]}};
        size_t f = 0;
        int w = 0, h = 0;
        if (!in.Integer<size_t>(obj, "f", f, 0, r.frames.size() - 1) || !in.Integer(obj, "w", w, kMinSide, kMaxSide) ||
            !in.Integer(obj, "h", h, kMinSide, kMaxSide))
            return fail();
        // Two resizes for one frame are allowed, and the later one in the list wins.
        r.frames[f].width = w;
        r.frames[f].height = h;
    }
    const Json* events = in.Field(j, "events");
    if (!events) return fail();
    if (!events->is_array() || events->size() > kMaxEvents) return in.Fail("\"events\" is not a list of input events"), fail();
    for (const Json& e : *events) {
        size_t f = 0;
        InputEvent event;
        if (!in.Event(e, r.frames.size(), f, event)) return fail();
        // The total is limited above, and each frame is also held to what the input queue takes.
        if (r.frames[f].events.size() >= engine::Input::kMaxQueuedEvents) return in.Fail("a frame holds too many events"), fail();
        r.frames[f].events.push_back(std::move(event));
    }
    const Json* report = in.Field(j, "report");
    if (!report) return fail();
    if (!report->is_object()) return in.Fail("\"report\" is not an object"), fail();
    // Laid out afresh with two spaces, so the spacing may differ from the file while the order of
    // the keys is kept.
    r.report = report->dump(2) + "\n";
    return r;
}

// Asks for the size before reading, so an oversized file is never brought into memory. Parse
// repeats the test because it can also be called with text from elsewhere.
std::optional<Replay> Replay::Load(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    // Directories need their own test, since some systems report a size for them without an error.
    if (ec || std::filesystem::is_directory(path, ec)) {
        error = "cannot read the replay " + path.string();
        return std::nullopt;
    }
    if (bytes > kMaxFileBytes) {
        error = "the replay is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    // Catches a file that couldn't be opened. An empty one gets past this and is refused by Parse
    // as invalid JSON.
    if (!file) {
        error = "cannot read the replay " + path.string();
        return std::nullopt;
    }
    return Parse(ss.str(), error);
}

// Changes the running game as well as reading it: the random generator is seeded and the fixed
// step reset, just as ApplyStart does, so that recording and playback set out from the same point.
// It belongs before the first recorded frame.
Replay Replay::CaptureStart(uint64_t seed) {
    engine::Random::Seed(seed);
    engine::Engine::ResetFixedStep();
    Replay r;
    r.build = CurrentBuild();
    r.seed = seed;
    r.level = game::GameLogic::sLevelID;
    r.mapHash = MapHash(r.level).value_or(0);
    r.width = engine::Screen::outputWidth();
    r.height = engine::Screen::outputHeight();
    // The time is read once, so that the offset belongs to the very moment that is stored.
    const engine::DateTime utc = engine::Clock::UtcNow();
    r.clockUtc = utc.ToBinary();
    r.clockOffset = engine::Clock::UtcOffsetSeconds(utc);
    r.clocks = engine::Time::Capture();
    r.curtain = game::ScreenSwitchBlackout::CurrentProgress();
    r.input = InputTape::FirstFrameStart();
    r.prefs = PlayerPrefs::All();
    return r;
}

// Repeats the seeding and reset of CaptureStart, then restores the clocks and holds the wall clock
// at the recorded time and offset. Level, size, input and stored values are not applied here, so
// whoever plays the replay has to set them up separately.
void Replay::ApplyStart() const {
    engine::Random::Seed(seed);
    engine::Engine::ResetFixedStep();
    engine::Time::Restore(clocks);
    engine::Clock::Fix(engine::DateTime::FromBinary(clockUtc), clockOffset);
    if (curtain) game::ScreenSwitchBlackout::Resume(*curtain);
}
