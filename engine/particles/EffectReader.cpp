/*
 * Reads the JSON text of an effect into an EffectTemplate and checks types and ranges on the way.
 * Parse limits the input size, builds the document and calls ReadNode on the root, which recurses
 * into children and passes particles and text on to ReadParticles and ReadText. These rely on
 * small value readers such as Number, Curvable and ColorSetting. A broken rule throws through Fail
 * and Parse turns it into an error message without an effect, while unknown keys only add
 * warnings. A `where` path such as "effect.particles.duration" is handed down through the calls so
 * that messages can name the place.
 */
#include "engine/particles/EffectReader.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/RichText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; Parse turns it into the result's message.
struct BadTemplate : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One Reader serves one Parse call. Its methods test contains() before indexing, because
// operator[] on a const nlohmann object requires the key to exist. A key that is left out keeps
// the default of the settings struct, or the one set in the reading method.
class Reader {
public:
    // Collected here rather than returned, so the warnings gathered before a failure outlive the
    // exception.
    std::vector<std::string> warnings;

    // Being noreturn lets value readers end in a call to Fail without a return statement after it.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) { throw BadTemplate(where + ": " + what); }

    // Warns about keys the format does not know (typing errors in hand-written files).
    void Known(const Json& obj, const std::string& where, std::initializer_list<const char*> keys) {
        // key() is only valid on an object's iterators, so callers make sure that obj is an object
        // first.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : keys)
                if (it.key() == k) ok = true;
            // The cap of 32 counts over the whole template, not per object, because the list
            // belongs to the Reader.
            if (!ok && warnings.size() < 32) warnings.push_back(where + ": unknown key \"" + it.key() + "\"");
        }
    }

    // Gives back the same reference, so a caller can check a value and bind it in one line. It
    // points into the parsed document and is valid as long as that is.
    const Json& Object(const Json& j, const std::string& where) {
        if (!j.is_object()) Fail(where, "expected an object");
        return j;
    }

    float Number(const Json& j, const std::string& where, float lo, float hi) {
        if (!j.is_number()) Fail(where, "expected a number");
        // The value is read and compared as a double, so it is in range before it is narrowed to
        // float.
        double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            Fail(where, "must be between " + Text(lo) + " and " + Text(hi));
        return static_cast<float>(v);
    }

    int Integer(const Json& j, const std::string& where, int lo, int hi) {
        // A float without a fraction counts as whole: 3.0 is accepted and 3.5 is refused.
        if (!j.is_number_integer() && !(j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
            Fail(where, "expected a whole number");
        double v = j.get<double>();
        // The range test has to come before the cast, since converting a double that does not fit
        // into an int is undefined. Something like 1e20 passes the whole-number test and is
        // stopped here.
        if (!(v >= lo && v <= hi)) Fail(where, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return static_cast<int>(v);
    }

    bool Bool(const Json& j, const std::string& where) {
        if (!j.is_boolean()) Fail(where, "expected true or false");
        return j.get<bool>();
    }

    std::string String(const Json& j, const std::string& where, size_t maxLen = EffectReader::kMaxString) {
        if (!j.is_string()) Fail(where, "expected a string");
        // get_ref looks at the string in place, so an overlong one is refused before it is copied.
        // The limit counts bytes, and one UTF-8 character can take several.
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > maxLen) Fail(where, "is longer than " + std::to_string(maxLen) + " bytes");
        return s;
    }

    template <typename E>
    E Enum(const Json& j, const std::string& where, std::initializer_list<std::pair<const char*, E>> names) {
        // Names match exactly, case included. If none fits, the message lists the accepted ones,
        // for example "must be one of local, world".
        std::string s = String(j, where, 64);
        for (auto& [n, v] : names)
            if (s == n) return v;
        std::string list;
        for (auto& [n, v] : names) list += (list.empty() ? "" : ", ") + std::string(n);
        Fail(where, "must be one of " + list);
    }

    // A number gives (v, v, 0); an array gives two or three numbers.
    Vec3 Vector(const Json& j, const std::string& where, float lo, float hi, float z = 0, bool uniform = false) {
        if (j.is_number()) {
            float v = Number(j, where, lo, hi);
            return uniform ? Vec3{v, v, v} : Vec3{v, v, z};
        }
        if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail(where, "expected a number or [x, y] or [x, y, z]");
        // With two numbers z keeps the caller's default: [3, 4] gives (3, 4, 0), or (3, 4, 1) when
        // z is 1. A single number fills z too only when `uniform` is set.
        Vec3 v{Number(j[0], where + "[0]", lo, hi), Number(j[1], where + "[1]", lo, hi), z};
        if (j.size() == 3) v.z = Number(j[2], where + "[2]", lo, hi);
        return v;
    }

    Color ColorValue(const Json& j, const std::string& where) {
        if (j.is_string()) {
            // Hex forms and colour names are both left to RichText; a string it cannot read ends
            // the template with an error, not with a fallback colour.
            auto c = RichText::ParseColor(String(j, where, 32));
            if (!c) Fail(where, "is not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a name)");
            return *c;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Components run from 0 to 1, not 0 to 255, and alpha is 1 unless a fourth number is
            // given.
            Color c{Number(j[0], where + "[0]", 0, 1), Number(j[1], where + "[1]", 0, 1),
                    Number(j[2], where + "[2]", 0, 1), 1};
            if (j.size() == 4) c.a = Number(j[3], where + "[3]", 0, 1);
            return c;
        }
        Fail(where, "expected a colour");
    }

    // [[t, v], ...] or [[t, v, in, out], ...]
    AnimationCurve Curve(const Json& j, const std::string& where, float lo, float hi, bool smooth) {
        if (!j.is_array() || j.empty()) Fail(where, "expected a list of keys [time, value]");
        // The count is checked before the loop, so a huge list is refused without building keys
        // from it.
        if (j.size() > EffectReader::kMaxKeys) Fail(where, "has more than " + std::to_string(EffectReader::kMaxKeys) + " keys");
        std::vector<Keyframe> keys;
        bool tangents = false;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            const Json& k = j[i];
            if (!k.is_array() || (k.size() != 2 && k.size() != 4)) Fail(at, "expected [time, value] or [time, value, in, out]");
            // Keys may come in any order, since AnimationCurve sorts them. When two have the same
            // time, the later one in the list replaces the earlier.
            Keyframe key{Number(k[0], at + "[0]", -1000, 1000), Number(k[1], at + "[1]", lo, hi), 0, 0};
            if (k.size() == 4) {
                key.inTangent = Number(k[2], at + "[2]", -1e5f, 1e5f);
                key.outTangent = Number(k[3], at + "[3]", -1e5f, 1e5f);
                // One key with four numbers marks the whole curve as having its own tangents. Keys
                // written as [time, value] in the same list then keep slopes of 0 instead of
                // derived ones.
                tangents = true;
            }
            keys.push_back(key);
        }
        // Tangents given for a curve that is not smooth are still range-checked, but linear
        // evaluation does not use them.
        if (!smooth) return AnimationCurve(std::move(keys));
        if (tangents) return AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Smooth);
        // No key brought tangents, so they are worked out from the neighbouring keys.
        return AnimationCurve::Smooth(std::move(keys));
    }

    // 3 | [min, max] | {"curve": keys, "multiplier": m, "smooth": b} | {"min": a, "max": b} (numbers or keys)
    MinMaxCurve Curvable(const Json& j, const std::string& where, float lo, float hi) {
        // lo and hi bound the constants here and below, such as 3 or [1, 3]. The keys of a curve
        // are held to -10000..10000 instead.
        if (j.is_number()) return MinMaxCurve(Number(j, where, lo, hi));
        if (j.is_array()) {
            if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) Fail(where, "expected [min, max]");
            return MinMaxCurve::TwoConstants(Number(j[0], where + "[0]", lo, hi), Number(j[1], where + "[1]", lo, hi));
        }
        if (!j.is_object()) Fail(where, "expected a number, [min, max] or a curve object");
        Known(j, where, {"constant", "curve", "min", "max", "multiplier", "smooth"});
        // "smooth" and "multiplier" are read before the form is chosen, so a wrong type or range
        // in them fails the template even when "constant" is used and neither has an effect.
        bool smooth = j.contains("smooth") ? Bool(j["smooth"], where + ".smooth") : false;
        float mult = j.contains("multiplier") ? Number(j["multiplier"], where + ".multiplier", -1e4f, 1e4f) : 1.0f;
        // When several forms appear in one object, "constant" wins over "curve", and "curve" over
        // "min" with "max". The others are skipped without a warning, because Known accepts all of
        // these keys.
        if (j.contains("constant")) return MinMaxCurve(Number(j["constant"], where + ".constant", lo, hi));
        if (j.contains("curve")) return MinMaxCurve::FromCurve(Curve(j["curve"], where + ".curve", -1e4f, 1e4f, smooth), mult);
        if (j.contains("min") && j.contains("max")) {
            const Json &a = j["min"], &b = j["max"];
            // Two numbers make a random range of constants. Otherwise both sides must be key
            // lists; a number next to a list fails in Curve.
            if (a.is_number() && b.is_number())
                return MinMaxCurve::TwoConstants(Number(a, where + ".min", lo, hi), Number(b, where + ".max", lo, hi));
            return MinMaxCurve::TwoCurves(Curve(a, where + ".min", -1e4f, 1e4f, smooth),
                                          Curve(b, where + ".max", -1e4f, 1e4f, smooth), mult);
        }
        Fail(where, "needs \"constant\", \"curve\", or \"min\" and \"max\"");
    }

    // {"colors": [[t, colour]...], "alphas": [[t, a]...], "mode": "blend"|"fixed"}
    Gradient GradientValue(const Json& j, const std::string& where) {
        Object(j, where);
        Known(j, where, {"colors", "alphas", "mode"});
        std::vector<Gradient::ColorKey> colors;
        std::vector<Gradient::AlphaKey> alphas;
        // Returns null for an absent key, which leaves that list empty, and fails on a key that is
        // present but malformed. The pointer leads into the document, so nothing is copied.
        auto list = [&](const char* key) -> const Json* {
            if (!j.contains(key)) return nullptr;
            const Json& l = j[key];
            if (!l.is_array()) Fail(where + "." + key, "expected a list of [time, value]");
            if (l.size() > 16) Fail(where + "." + key, "has more than 16 keys");
            return &l;
        };
        if (const Json* l = list("colors"))
            for (size_t i = 0; i < l->size(); ++i) {
                std::string at = where + ".colors[" + std::to_string(i) + "]";
                const Json& k = (*l)[i];
                if (!k.is_array() || k.size() != 2) Fail(at, "expected [time, colour]");
                // Key times are fractions from 0 to 1, unlike the times of curves, which may run
                // from -1000 to 1000.
                colors.push_back({Number(k[0], at + "[0]", 0, 1), ColorValue(k[1], at + "[1]")});
            }
        if (const Json* l = list("alphas"))
            for (size_t i = 0; i < l->size(); ++i) {
                std::string at = where + ".alphas[" + std::to_string(i) + "]";
                const Json& k = (*l)[i];
                if (!k.is_array() || k.size() != 2) Fail(at, "expected [time, alpha]");
                alphas.push_back({Number(k[0], at + "[0]", 0, 1), Number(k[1], at + "[1]", 0, 1)});
            }
        Gradient::Mode mode = Gradient::Mode::Blend;
        if (j.contains("mode"))
            mode = Enum<Gradient::Mode>(j["mode"], where + ".mode", {{"blend", Gradient::Mode::Blend}, {"fixed", Gradient::Mode::Fixed}});
        return Gradient(std::move(colors), std::move(alphas), mode);
    }

    // Colours are strings or arrays and gradients are objects, so the JSON type alone tells them
    // apart.
    static bool LooksLikeColor(const Json& j) { return j.is_string() || j.is_array(); }

    // colour | gradient | {"min": colour, "max": colour} | {"min": gradient, "max": gradient} | {"random": gradient}
    MinMaxGradient ColorSetting(const Json& j, const std::string& where) {
        if (LooksLikeColor(j)) return MinMaxGradient(ColorValue(j, where));
        Object(j, where);
        // "random" is tested first. A "min" or "max" beside it is not read and shows up as an
        // unknown key.
        if (j.contains("random")) {
            Known(j, where, {"random"});
            return MinMaxGradient::RandomColor(GradientValue(j["random"], where + ".random"));
        }
        if (j.contains("min") || j.contains("max")) {
            Known(j, where, {"min", "max"});
            if (!j.contains("min") || !j.contains("max")) Fail(where, "needs both \"min\" and \"max\"");
            const Json &a = j["min"], &b = j["max"];
            // Two plain colours make a colour pair. In any other case both sides are read as
            // gradients, so a colour beside a gradient fails with "expected an object".
            if (LooksLikeColor(a) && LooksLikeColor(b))
                return MinMaxGradient::TwoColors(ColorValue(a, where + ".min"), ColorValue(b, where + ".max"));
            return MinMaxGradient::TwoGradients(GradientValue(a, where + ".min"), GradientValue(b, where + ".max"));
        }
        // An object with none of the special keys is taken as a single gradient.
        return MinMaxGradient::FromGradient(GradientValue(j, where));
    }

    static std::string Text(float v) {
        char buf[32];
        // %g prints a bound briefly, so 0.5 appears as "0.5" where std::to_string would give
        // "0.500000".
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }

    // ---- modules ----

    bool Enabled(const Json& j, const std::string& where) {
        // Naming a module is enough to switch it on: "shape": {} enables the shape, and "enabled":
        // false keeps its values but turns it off.
        return j.contains("enabled") ? Bool(j["enabled"], where + ".enabled") : true;
    }

    void ReadEmission(const Json& j, const std::string& where, EmissionModule& m) {
        Object(j, where);
        Known(j, where, {"enabled", "rate", "rateOverDistance", "bursts"});
        m.enabled = Enabled(j, where);
        // Without "rate" the rate becomes 0, so an emission block that lists only bursts emits
        // nothing steadily over time.
        m.rateOverTime = j.contains("rate") ? Curvable(j["rate"], where + ".rate", 0, 10000) : MinMaxCurve(0.0f);
        if (j.contains("rateOverDistance"))
            m.rateOverDistance = Curvable(j["rateOverDistance"], where + ".rateOverDistance", 0, 1000);
        if (j.contains("bursts")) {
            const Json& l = j["bursts"];
            std::string at = where + ".bursts";
            if (!l.is_array()) Fail(at, "expected a list");
            if (l.size() > EffectReader::kMaxBursts) Fail(at, "has more than " + std::to_string(EffectReader::kMaxBursts) + " bursts");
            for (size_t i = 0; i < l.size(); ++i) {
                std::string b = at + "[" + std::to_string(i) + "]";
                Object(l[i], b);
                Known(l[i], b, {"time", "count", "cycles", "interval", "probability"});
                ParticleBurst burst;
                burst.time = l[i].contains("time") ? Number(l[i]["time"], b + ".time", 0, 3600) : 0.0f;
                if (!l[i].contains("count")) Fail(b, "needs a \"count\"");
                const Json& c = l[i]["count"];
                // Curvable would also take a curve object, so this test narrows a burst's count to
                // a number or [min, max].
                if (!c.is_number() && !c.is_array()) Fail(b + ".count", "expected a number or [min, max]");
                burst.count = Curvable(c, b + ".count", 0, 5000);
                // A burst that states nothing but its count fires at time 0 with one cycle, an
                // interval of 0.01 and probability 1.
                burst.cycles = l[i].contains("cycles") ? Integer(l[i]["cycles"], b + ".cycles", 0, 1000) : 1;
                burst.repeatInterval = l[i].contains("interval") ? Number(l[i]["interval"], b + ".interval", 0.001f, 3600) : 0.01f;
                burst.probability = l[i].contains("probability") ? Number(l[i]["probability"], b + ".probability", 0, 1) : 1.0f;
                m.bursts.push_back(burst);
            }
        }
    }

    void ReadShape(const Json& j, const std::string& where, ShapeModule& m) {
        Object(j, where);
        Known(j, where, {"enabled", "type", "radius", "radiusThickness", "emitFromEdge", "angle", "arc", "arcMode",
                         "arcSpeed", "box", "position", "rotation", "randomDirection", "alignToDirection"});
        m.enabled = Enabled(j, where);
        if (j.contains("type"))
            m.type = Enum<ParticleShapeType>(j["type"], where + ".type",
                                             {{"point", ParticleShapeType::Point},
                                              {"circle", ParticleShapeType::Circle},
                                              {"cone", ParticleShapeType::Cone},
                                              {"edge", ParticleShapeType::Edge},
                                              {"box", ParticleShapeType::Box}});
        if (j.contains("radius")) m.radius = Number(j["radius"], where + ".radius", 0, 100);
        if (j.contains("radiusThickness")) m.radiusThickness = Number(j["radiusThickness"], where + ".radiusThickness", 0, 1);
        // Read after "radiusThickness" so that it overrides it: a thickness of 0.5 with
        // "emitFromEdge": true ends as 0. With false the thickness stays as given.
        if (j.contains("emitFromEdge") && Bool(j["emitFromEdge"], where + ".emitFromEdge")) m.radiusThickness = 0;
        if (j.contains("angle")) m.angle = Number(j["angle"], where + ".angle", 0, 90);
        if (j.contains("arc")) m.arc = Number(j["arc"], where + ".arc", 0, 360);
        if (j.contains("arcMode"))
            m.arcMode = Enum<ParticleArcMode>(j["arcMode"], where + ".arcMode",
                                              {{"random", ParticleArcMode::Random},
                                               {"loop", ParticleArcMode::Loop},
                                               {"pingPong", ParticleArcMode::PingPong},
                                               {"burstSpread", ParticleArcMode::BurstSpread}});
        if (j.contains("arcSpeed")) m.arcSpeed = Number(j["arcSpeed"], where + ".arcSpeed", -100, 100);
        // A single number makes a flat box, so 2 gives (2, 2, 0).
        if (j.contains("box")) m.boxSize = Vector(j["box"], where + ".box", 0, 100);
        if (j.contains("position")) m.position = Vector(j["position"], where + ".position", -100, 100);
        if (j.contains("rotation")) m.rotation = Number(j["rotation"], where + ".rotation", -3600, 3600);
        if (j.contains("randomDirection")) m.randomDirectionAmount = Number(j["randomDirection"], where + ".randomDirection", 0, 1);
        if (j.contains("alignToDirection")) m.alignToDirection = Bool(j["alignToDirection"], where + ".alignToDirection");
    }

    ParticleSimulationSpace Space(const Json& j, const std::string& where) {
        return Enum<ParticleSimulationSpace>(j, where, {{"local", ParticleSimulationSpace::Local},
                                                        {"world", ParticleSimulationSpace::World}});
    }

    // Takes the whole settings rather than the renderer module, because the sorting order is
    // stored beside that module and not in it.
    void ReadRenderer(const Json& j, const std::string& where, ParticleSystemSettings& s) {
        Object(j, where);
        Known(j, where, {"enabled", "texture", "blend", "mode", "lengthScale", "velocityScale", "minParticleSize",
                         "maxParticleSize", "sortingOrder", "followEmitter", "tint"});
        ParticleRendererModule& m = s.renderer;
        m.enabled = Enabled(j, where);
        // Only the path is stored here. EffectLibrary loads the texture after parsing, so the
        // reader itself touches no files.
        if (j.contains("texture")) m.texturePath = String(j["texture"], where + ".texture", 256);
        if (j.contains("blend"))
            m.blend = Enum<BlendMode>(j["blend"], where + ".blend",
                                      {{"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive},
                                       {"multiply", BlendMode::Multiply}});
        if (j.contains("mode"))
            m.renderMode = Enum<ParticleRenderMode>(j["mode"], where + ".mode",
                                                    {{"billboard", ParticleRenderMode::Billboard},
                                                     {"stretched", ParticleRenderMode::Stretched},
                                                     {"ribbon", ParticleRenderMode::Ribbon}});
        if (j.contains("lengthScale")) m.lengthScale = Number(j["lengthScale"], where + ".lengthScale", 0, 100);
        if (j.contains("velocityScale")) m.velocityScale = Number(j["velocityScale"], where + ".velocityScale", 0, 10);
        if (j.contains("minParticleSize")) m.minParticleSize = Number(j["minParticleSize"], where + ".minParticleSize", 0, 10);
        if (j.contains("maxParticleSize")) m.maxParticleSize = Number(j["maxParticleSize"], where + ".maxParticleSize", 0, 10);
        // The bounds are those of a signed 16-bit integer.
        if (j.contains("sortingOrder")) s.sortingOrder = Integer(j["sortingOrder"], where + ".sortingOrder", -32768, 32767);
        if (j.contains("followEmitter")) m.ribbonFollowsEmitter = Bool(j["followEmitter"], where + ".followEmitter");
        if (j.contains("tint")) m.tint = ColorValue(j["tint"], where + ".tint");
    }

    std::unique_ptr<ParticleSystemSettings> ReadParticles(const Json& j, const std::string& where) {
        Object(j, where);
        Known(j, where, {"duration", "looping", "prewarm", "startDelay", "startLifetime", "startSpeed", "startSize",
                         "startRotation", "startColor", "gravityModifier", "simulationSpace", "simulationSpeed",
                         "scalingMode", "maxParticles", "playOnAwake", "useUnscaledTime", "stopAction", "randomSeed",
                         "emission", "shape", "velocityOverLifetime", "limitVelocity", "sizeOverLifetime",
                         "rotationOverLifetime", "colorOverLifetime", "textureSheet", "renderer"});
        // The unique_ptr frees the half-filled settings when a later value throws.
        auto s = std::make_unique<ParticleSystemSettings>();
        MainModule& m = s->main;
        // Templates usually state everything; these defaults suit a short one-shot effect.
        m.duration = 1.0f;
        m.looping = false;
        m.startLifetime = 1.0f;
        m.startSpeed = 0.0f;
        m.startSize = 0.2f;
        m.maxParticles = 200;
        // A point shape and a rate of 0 mean that a block without "emission" and "shape" emits
        // nothing over time, and that particles start from a single point unless the template says
        // otherwise.
        s->shape.type = ParticleShapeType::Point;
        s->emission.rateOverTime = 0.0f;

        auto has = [&](const char* k) { return j.contains(k); };
        // Builds the path for messages: at("duration") under "effect.particles" gives
        // "effect.particles.duration".
        auto at = [&](const char* k) { return where + "." + k; };
        if (has("duration")) m.duration = Number(j["duration"], at("duration"), 0.01f, 3600);
        if (has("looping")) m.looping = Bool(j["looping"], at("looping"));
        if (has("prewarm")) m.prewarm = Bool(j["prewarm"], at("prewarm"));
        if (has("startDelay")) m.startDelay = Curvable(j["startDelay"], at("startDelay"), 0, 3600);
        // The lower bound is above 0, so a constant lifetime cannot be zero.
        if (has("startLifetime")) m.startLifetime = Curvable(j["startLifetime"], at("startLifetime"), 0.001f, 3600);
        if (has("startSpeed")) m.startSpeed = Curvable(j["startSpeed"], at("startSpeed"), -1000, 1000);
        if (has("startSize")) m.startSize = Curvable(j["startSize"], at("startSize"), 0, 100);
        if (has("startRotation")) m.startRotation = Curvable(j["startRotation"], at("startRotation"), -36000, 36000);
        if (has("startColor")) m.startColor = ColorSetting(j["startColor"], at("startColor"));
        if (has("gravityModifier")) m.gravityModifier = Curvable(j["gravityModifier"], at("gravityModifier"), -100, 100);
        if (has("simulationSpace")) m.simulationSpace = Space(j["simulationSpace"], at("simulationSpace"));
        if (has("simulationSpeed")) m.simulationSpeed = Number(j["simulationSpeed"], at("simulationSpeed"), 0, 100);
        if (has("scalingMode"))
            m.scalingMode = Enum<ParticleScalingMode>(j["scalingMode"], at("scalingMode"),
                                                      {{"hierarchy", ParticleScalingMode::Hierarchy},
                                                       {"local", ParticleScalingMode::Local},
                                                       {"shape", ParticleScalingMode::Shape}});
        // Zero is allowed; the upper end is the engine's own particle limit, so a template cannot
        // ask for more.
        if (has("maxParticles")) m.maxParticles = Integer(j["maxParticles"], at("maxParticles"), 0, MainModule::kParticleLimit);
        if (has("playOnAwake")) m.playOnAwake = Bool(j["playOnAwake"], at("playOnAwake"));
        if (has("useUnscaledTime")) m.useUnscaledTime = Bool(j["useUnscaledTime"], at("useUnscaledTime"));
        if (has("stopAction"))
            m.stopAction = Enum<ParticleStopAction>(j["stopAction"], at("stopAction"),
                                                    {{"none", ParticleStopAction::None},
                                                     {"disable", ParticleStopAction::Disable},
                                                     {"destroy", ParticleStopAction::Destroy}});
        // Integer returns an int, so seeds end at 2147483647, the largest int, and the cast to
        // unsigned cannot change the value.
        if (has("randomSeed")) m.randomSeed = static_cast<uint32_t>(Integer(j["randomSeed"], at("randomSeed"), 0, 2147483647));

        if (has("emission")) ReadEmission(j["emission"], at("emission"), s->emission);
        if (has("shape")) ReadShape(j["shape"], at("shape"), s->shape);
        if (has("velocityOverLifetime")) {
            const Json& v = Object(j["velocityOverLifetime"], at("velocityOverLifetime"));
            std::string w = at("velocityOverLifetime");
            Known(v, w, {"enabled", "x", "y", "space", "orbital", "radial"});
            auto& mod = s->velocityOverLifetime;
            mod.enabled = Enabled(v, w);
            if (v.contains("x")) mod.x = Curvable(v["x"], w + ".x", -1000, 1000);
            if (v.contains("y")) mod.y = Curvable(v["y"], w + ".y", -1000, 1000);
            if (v.contains("space")) mod.space = Space(v["space"], w + ".space");
            if (v.contains("orbital")) mod.orbital = Curvable(v["orbital"], w + ".orbital", -36000, 36000);
            if (v.contains("radial")) mod.radial = Curvable(v["radial"], w + ".radial", -1000, 1000);
        }
        if (has("limitVelocity")) {
            const Json& v = Object(j["limitVelocity"], at("limitVelocity"));
            std::string w = at("limitVelocity");
            Known(v, w, {"enabled", "limit", "dampen", "drag"});
            auto& mod = s->limitVelocityOverLifetime;
            mod.enabled = Enabled(v, w);
            // Without "limit" the speed limit becomes 1000, the highest constant the format
            // accepts, so a block can set "drag" alone without also setting a low limit.
            mod.limit = v.contains("limit") ? Curvable(v["limit"], w + ".limit", 0, 1000) : MinMaxCurve(1000.0f);
            if (v.contains("dampen")) mod.dampen = Number(v["dampen"], w + ".dampen", 0, 1);
            if (v.contains("drag")) mod.drag = Number(v["drag"], w + ".drag", 0, 100);
        }
        if (has("sizeOverLifetime")) {
            auto& mod = s->sizeOverLifetime;
            // This value is the curve itself and has no "enabled" key, so its presence switches
            // the module on. Rotation and colour over lifetime work the same way.
            mod.enabled = true;
            mod.size = Curvable(j["sizeOverLifetime"], at("sizeOverLifetime"), 0, 100);
        }
        if (has("rotationOverLifetime")) {
            auto& mod = s->rotationOverLifetime;
            mod.enabled = true;
            mod.angularVelocity = Curvable(j["rotationOverLifetime"], at("rotationOverLifetime"), -36000, 36000);
        }
        if (has("colorOverLifetime")) {
            auto& mod = s->colorOverLifetime;
            mod.enabled = true;
            mod.color = ColorSetting(j["colorOverLifetime"], at("colorOverLifetime"));
        }
        if (has("textureSheet")) {
            const Json& v = Object(j["textureSheet"], at("textureSheet"));
            std::string w = at("textureSheet");
            Known(v, w, {"enabled", "tiles", "frameOverTime", "startFrame", "cycles"});
            auto& mod = s->textureSheetAnimation;
            mod.enabled = Enabled(v, w);
            if (v.contains("tiles")) {
                const Json& t = v["tiles"];
                if (!t.is_array() || t.size() != 2) Fail(w + ".tiles", "expected [columns, rows]");
                // At least one column and one row are required, so the tile count is never zero;
                // [4, 2] makes 8 tiles.
                mod.tilesX = Integer(t[0], w + ".tiles[0]", 1, 64);
                mod.tilesY = Integer(t[1], w + ".tiles[1]", 1, 64);
            }
            if (v.contains("frameOverTime")) mod.frameOverTime = Curvable(v["frameOverTime"], w + ".frameOverTime", 0, 1);
            // The top of the range, 4096, equals 64 x 64, the largest number of tiles the limits
            // above allow.
            if (v.contains("startFrame")) mod.startFrame = Curvable(v["startFrame"], w + ".startFrame", 0, 4096);
            if (v.contains("cycles")) mod.cycles = Number(v["cycles"], w + ".cycles", 0, 1000);
        }
        if (has("renderer")) ReadRenderer(j["renderer"], at("renderer"), *s);
        return s;
    }

    std::unique_ptr<EffectTextSettings> ReadText(const Json& j, const std::string& where) {
        Object(j, where);
        Known(j, where, {"text", "languages", "size", "fontSize", "bold", "color", "bottomColor", "outline",
                         "outlineWidth", "shadow", "fade", "lifetime", "sortingOrder"});
        auto t = std::make_unique<EffectTextSettings>();
        // "text" is the one required key here. "languages" adds further strings stored by tag and
        // does not replace it.
        if (!j.contains("text")) Fail(where, "needs a \"text\"");
        t->text = String(j["text"], where + ".text");
        if (j.contains("languages")) {
            const Json& l = Object(j["languages"], where + ".languages");
            if (l.size() > 16) Fail(where + ".languages", "has more than 16 entries");
            for (auto it = l.begin(); it != l.end(); ++it) {
                // A tag is 1 to 16 bytes long. Its content is not compared with any list, so a
                // misspelt tag is stored like a correct one.
                if (it.key().empty() || it.key().size() > 16) Fail(where + ".languages", "has a bad language tag");
                t->languages[it.key()] = String(it.value(), where + ".languages." + it.key());
            }
        }
        if (j.contains("size")) t->size = Number(j["size"], where + ".size", 0.01f, 20);
        if (j.contains("fontSize")) t->fontSize = Integer(j["fontSize"], where + ".fontSize", 4, 200);
        if (j.contains("bold")) t->bold = Bool(j["bold"], where + ".bold");
        // "color" sets both ends of the vertical pair and must be read before "bottomColor", which
        // then replaces the lower one. In the reverse order a given bottom colour would be lost.
        if (j.contains("color")) t->color = t->bottomColor = ColorValue(j["color"], where + ".color");
        if (j.contains("bottomColor")) t->bottomColor = ColorValue(j["bottomColor"], where + ".bottomColor");
        if (j.contains("outline")) t->outlineColor = ColorValue(j["outline"], where + ".outline");
        if (j.contains("outlineWidth")) t->outlineWidth = Number(j["outlineWidth"], where + ".outlineWidth", 0, 0.5f);
        if (j.contains("shadow")) t->shadowOffset = Number(j["shadow"], where + ".shadow", -0.5f, 0.5f);
        if (j.contains("fade")) t->fade = GradientValue(j["fade"], where + ".fade");
        if (j.contains("lifetime")) t->lifetime = Number(j["lifetime"], where + ".lifetime", 0, 3600);
        if (j.contains("sortingOrder")) t->sortingOrder = Integer(j["sortingOrder"], where + ".sortingOrder", -32768, 32767);
        return t;
    }

    // Fills `node` from an object and recurses into its children. `depth` is passed by value and
    // describes this branch, while `nodes` is one counter shared by the whole tree, so many
    // shallow siblings are limited as well as deep nesting.
    void ReadNode(const Json& j, const std::string& where, EffectNode& node, int depth, int& nodes, bool root) {
        Object(j, where);
        // The root counts as the first object, so kMaxNodes includes it.
        if (++nodes > EffectReader::kMaxNodes) Fail(where, "the effect has more than " + std::to_string(EffectReader::kMaxNodes) + " objects");
        // "autoDestroy" belongs to the effect as a whole: Parse reads it from the root, and on a
        // child it is reported as an unknown key.
        if (root)
            Known(j, where, {"name", "position", "rotation", "scale", "active", "particles", "text", "children",
                             "autoDestroy", "comment"});
        else
            Known(j, where, {"name", "position", "rotation", "scale", "active", "particles", "text", "children", "comment"});
        if (j.contains("name")) node.name = String(j["name"], where + ".name", 128);
        // An unnamed root stays empty on purpose, because Parse then gives it the fallback name.
        if (node.name.empty() && !root) node.name = "Child";
        if (j.contains("position")) node.position = Vector(j["position"], where + ".position", -1000, 1000);
        if (j.contains("rotation")) {
            const Json& r = j["rotation"];
            // A lone number is a turn about z, so 45 gives (0, 0, 45). Vector on its own would
            // make (45, 45, 0) of it.
            node.rotation = r.is_number() ? Vec3{0, 0, Number(r, where + ".rotation", -3600, 3600)}
                                          : Vector(r, where + ".rotation", -3600, 3600);
        }
        // A single number scales all three axes, so 2 gives (2, 2, 2), while [2, 3] leaves z at 1.
        if (j.contains("scale")) node.scale = Vector(j["scale"], where + ".scale", -1000, 1000, 1, true);
        if (j.contains("active")) node.active = Bool(j["active"], where + ".active");
        // The text is dropped, but it must still be a string of at most 4096 bytes.
        if (j.contains("comment")) String(j["comment"], where + ".comment", 4096);
        if (j.contains("particles")) node.particles = ReadParticles(j["particles"], where + ".particles");
        if (j.contains("text")) node.text = ReadText(j["text"], where + ".text");
        if (j.contains("children")) {
            const Json& c = j["children"];
            if (!c.is_array()) Fail(where + ".children", "expected a list");
            // The root has depth 0 and its children depth 1. An empty list is accepted at the
            // deepest level, since it adds nothing, and the limit also bounds the recursion of
            // this method.
            if (depth + 1 > EffectReader::kMaxDepth && !c.empty())
                Fail(where + ".children", "nests deeper than " + std::to_string(EffectReader::kMaxDepth) + " levels");
            for (size_t i = 0; i < c.size(); ++i) {
                EffectNode child;
                const Json& cj = c[i];
                std::string at = where + ".children[" + std::to_string(i) + "]";
                // Messages name a child where they can, for example "effect/Sparks" instead of
                // "effect.children[2]". A name that is not a string or is over 128 bytes keeps the
                // index form, and ReadNode then reports the name itself as the error.
                if (cj.is_object() && cj.contains("name") && cj["name"].is_string() && cj["name"].get_ref<const std::string&>().size() <= 128)
                    at = where + "/" + cj["name"].get<std::string>();
                ReadNode(cj, at, child, depth + 1, nodes, false);
                // The child is moved in once it is complete, so its subtree is not copied.
                node.children.push_back(std::move(child));
            }
        }
    }
};

}  // namespace

EffectReader::Result EffectReader::Parse(std::string_view json, std::string_view fallbackName) {
    Result result;
    // Checked before parsing, so oversized text is never turned into a document. Callers that pass
    // text directly get the same limit as files.
    if (json.size() > kMaxBytes) {
        result.error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    // The final false turns exceptions off, so bad syntax comes back as a discarded value, which
    // the next line tests.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    // Declared outside the try block so that its warnings can still be collected after a throw.
    Reader reader;
    try {
        auto effect = std::make_unique<EffectTemplate>();
        int nodes = 0;
        reader.ReadNode(doc, "effect", effect->root, 0, nodes, true);
        // ReadNode has already refused a document that is not an object, so the key can be looked
        // up here.
        if (doc.contains("autoDestroy")) effect->autoDestroy = reader.Number(doc["autoDestroy"], "effect.autoDestroy", 0, 3600);
        // The name is chosen in order: the template's own, the fallback, then "Effect". The
        // fallback is cut to 128 bytes, the limit that also applies to a "name" in the file.
        if (effect->root.name.empty()) effect->root.name = std::string(fallbackName.substr(0, 128));
        if (effect->root.name.empty()) effect->root.name = "Effect";
        effect->name = effect->root.name;
        // Handed over last, so a result with an error never carries a partly read effect.
        result.effect = std::move(effect);
    } catch (const BadTemplate& e) {
        result.error = e.what();
    } catch (const Json::exception& e) {
        // Catches what the JSON library itself throws while values are read, so that callers get
        // an error text for this case too.
        result.error = std::string("unreadable value: ") + e.what();
    }
    // Runs after success and failure alike, so a rejected template still reports the unknown keys
    // found before the error.
    result.warnings = std::move(reader.warnings);
    return result;
}

}  // namespace engine
