/*
 * Feeds JSON templates to the effect reader and checks the objects, errors and warnings that come
 * out. Parsing gives a factory, and each call of that factory builds a fresh object tree whose
 * components are then inspected setting by setting. Bad input must yield an empty result and a
 * message instead of a crash, which is tried with wrong values, excessive size and nesting, and
 * truncated text. Later tests load the same template from disk through the resource root, and
 * switch the language of a text effect. The language and the resource root are set through static
 * calls, so they outlive the object under test.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "ParticleFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/EffectReader.h"
#include "engine/particles/ParticleText.h"

using namespace engine;

namespace {

// One template that uses many accepted spellings: a plain number, a [min, max] pair, a min/max
// object and a curve for values, and both hex strings and number lists for colours. The texture
// name deliberately matches nothing, so that the fallback is exercised. Several tests reuse this
// text, so a changed value here needs the matching expectation changed as well.
const char* kGood = R"({
  "name": "Pop",
  "autoDestroy": 1.5,
  "position": [0, 0, -0.01],
  "children": [
    {
      "name": "Sparks",
      "rotation": 90,
      "scale": 2,
      "particles": {
        "duration": 0.8, "looping": true, "startDelay": [0.1, 0.2],
        "startLifetime": {"min": 0.3, "max": 0.6},
        "startSpeed": {"curve": [[0, 1], [1, 3]], "multiplier": 2},
        "startSize": {"min": [[0, 0.1], [1, 0.2]], "max": [[0, 0.3], [1, 0.4]], "multiplier": 1.5, "smooth": true},
        "startColor": {"min": "#FF0000", "max": [0, 0, 1, 0.5]},
        "gravityModifier": 0.2, "simulationSpace": "world", "maxParticles": 64,
        "emission": {"rate": 12, "bursts": [{"time": 0.1, "count": [3, 5], "cycles": 2, "interval": 0.2}]},
        "shape": {"type": "cone", "radius": 0.2, "angle": 30, "emitFromEdge": true, "rotation": -90},
        "limitVelocity": {"limit": 1, "dampen": 0.3},
        "sizeOverLifetime": {"curve": [[0, 1], [1, 0]]},
        "rotationOverLifetime": [90, 180],
        "colorOverLifetime": {"colors": [[0, "#FFFFFF"], [1, "#FFAA00"]], "alphas": [[0, 1], [1, 0]]},
        "renderer": {"texture": "Particles/Missing", "blend": "additive", "mode": "stretched",
                     "lengthScale": 3, "maxParticleSize": 0.25, "sortingOrder": 5}
      }
    },
    {
      "name": "Word",
      "text": {"text": "Good", "languages": {"zh-Hans": "不错"}, "size": 0.8, "color": "#FFEE88",
               "bottomColor": "#FF8800", "outline": "#102040", "fade": {"alphas": [[0, 1], [1, 0]]}, "lifetime": 2}
    }
  ]
})";

// Wraps a particles object in the smallest effect that can hold it. The argument must be a
// complete JSON value, and the reader then names its location effect.children[0].particles in
// messages.
std::string WithChild(const std::string& particles) {
    return R"({"name": "X", "children": [{"particles": )" + particles + "}]}";
}

}  // namespace

TEST_F(ParticleTest, ReaderFillsEverySettingOfAGoodTemplate) {
    LogCapture log;
    EffectLibrary::Factory make = EffectLibrary::ParseTemplate(kGood, "Effects/Pop");
    ASSERT_TRUE(make);
    // A missing texture counts as a warning only, so the template still loads without any error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Particles:No texture Particles/Missing"));

    GameObject* fx = make();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "Pop");
    EXPECT_FLOAT_EQ(fx->transform()->localPosition().z, -0.01f);
    Transform* sparks = fx->transform()->Find("Sparks");
    ASSERT_NE(sparks, nullptr);
    // The template gives one number each for rotation and scale: the rotation turns about z, and
    // the scale is applied to all three axes.
    EXPECT_NEAR(sparks->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(sparks->localScale(), Vec3(2, 2, 2));
    auto* ps = sparks->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->main.duration, 0.8f);
    EXPECT_TRUE(ps->main.looping);
    EXPECT_EQ(ps->main.startDelay.mode(), MinMaxCurve::Mode::TwoConstants);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constantMax(), 0.6f);
    EXPECT_EQ(ps->main.startSpeed.mode(), MinMaxCurve::Mode::Curve);
    // The last key's value 3 times the multiplier 2 gives 6.
    EXPECT_FLOAT_EQ(ps->main.startSpeed.Evaluate(1), 6.0f);
    EXPECT_EQ(ps->main.startSize.mode(), MinMaxCurve::Mode::TwoCurves);
    EXPECT_EQ(ps->main.startSize.curveMin().interpolation(), AnimationCurve::Interpolation::Smooth);
    EXPECT_FLOAT_EQ(ps->main.startSize.curveMultiplier(), 1.5f);
    EXPECT_EQ(ps->main.startColor.mode(), MinMaxGradient::Mode::TwoColors);
    EXPECT_EQ(ps->main.startColor.colorMax(), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(ps->main.simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(ps->main.maxParticles, 64);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant(), 12.0f);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].cycles, 2);
    EXPECT_FLOAT_EQ(ps->emission.bursts[0].count.constantMin(), 3.0f);
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Cone);
    // The emitFromEdge flag has no field of its own here; it shows up as a radius thickness of 0,
    // which places particles on the rim.
    EXPECT_FLOAT_EQ(ps->shape.radiusThickness, 0.0f);
    EXPECT_FLOAT_EQ(ps->shape.rotation, -90.0f);
    // Naming a module's block in the template switches the module on. The template has no
    // velocityOverLifetime block, so that one must stay off.
    EXPECT_TRUE(ps->limitVelocityOverLifetime.enabled);
    EXPECT_TRUE(ps->sizeOverLifetime.enabled);
    EXPECT_FALSE(ps->velocityOverLifetime.enabled);
    EXPECT_EQ(ps->rotationOverLifetime.angularVelocity.mode(), MinMaxCurve::Mode::TwoConstants);
    EXPECT_EQ(ps->colorOverLifetime.color.Evaluate(1).a, 0.0f);
    EXPECT_EQ(ps->renderer.blend, BlendMode::Additive);
    EXPECT_EQ(ps->renderer.renderMode, ParticleRenderMode::Stretched);
    EXPECT_FLOAT_EQ(ps->renderer.maxParticleSize, 0.25f);
    EXPECT_EQ(ps->sortingOrder(), 5);
    EXPECT_NE(ps->renderer.texture, nullptr);  // the soft dot stands in

    auto* word = fx->transform()->Find("Word")->gameObject()->GetComponent<ParticleText>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text(), "Good");
    EXPECT_FLOAT_EQ(word->size(), 0.8f);
    EXPECT_FLOAT_EQ(word->lifetime(), 2.0f);

    // Every call builds a new copy; the template's own time limit destroys it.
    GameObject* second = make();
    EXPECT_NE(second, fx);
    Ptr<GameObject> first = fx;
    // Frames run at 60 per second, so 80 of them are about 1.33 s, short of the 1.5 s autoDestroy
    // limit, and 15 more reach about 1.58 s, past it. The Ptr tests false once its object is
    // destroyed, where the raw pointer would dangle.
    Frames(80);
    EXPECT_TRUE(first);
    Frames(15);
    EXPECT_FALSE(first);
}

TEST_F(ParticleTest, ReaderRejectsBadTemplatesWithOneMessage) {
    // Each message is only a fragment, enough to show that the right check fired and that the text
    // names the offending key. Range cases matter because a count such as 1e12 does not fit in a
    // 32-bit int, so the limit has to be applied before the number is converted.
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"name\": ", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1, 2, 3]", "expected an object"},
        {"wrong type", WithChild(R"({"duration": "long"})"), "duration: expected a number"},
        {"negative lifetime", WithChild(R"({"startLifetime": -1})"), "startLifetime: must be between"},
        {"too many particles", WithChild(R"({"maxParticles": 100000000})"), "maxParticles: must be between"},
        {"huge burst", WithChild(R"({"emission": {"bursts": [{"count": 1e12}]}})"), "count: must be between"},
        {"burst without count", WithChild(R"({"emission": {"bursts": [{"time": 0}]}})"), "needs a \"count\""},
        {"unknown shape", WithChild(R"({"shape": {"type": "donut"}})"), "must be one of point, circle"},
        {"bad colour", WithChild(R"({"startColor": "#12345"})"), "is not a colour"},
        {"colour out of range", WithChild(R"({"startColor": [2, 0, 0]})"), "startColor[0]: must be between"},
        {"curve without keys", WithChild(R"({"startSize": {"curve": []}})"), "expected a list of keys"},
        {"bad key", WithChild(R"({"startSize": {"curve": [[0]]}})"), "expected [time, value]"},
        {"not a number", WithChild(R"({"startSpeed": null})"), "expected a number"},
        {"text without text", R"({"text": {"size": 1}})", "needs a \"text\""},
        {"children not a list", R"({"children": {}})", "expected a list"},
        {"bad blend", WithChild(R"({"renderer": {"blend": "screen"}})"), "must be one of alpha, additive"},
    };
    for (auto& c : cases) {
        // A new capture for each case keeps the count of one error tied to that case, so a reader
        // that reported the same fault twice, or a follow-on fault, would fail.
        LogCapture log;
        EXPECT_FALSE(EffectLibrary::ParseTemplate(c.json, "Effects/Bad")) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Effects:Cannot read effect template Effects/Bad: ")) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

TEST_F(ParticleTest, ReaderCapsNestingObjectCountAndSize) {
    // Builds a chain of 12 nested children under the root. The closing loop must run exactly as
    // often as the opening one, otherwise the text would fail as invalid JSON before the depth
    // limit is reached.
    std::string deep = R"({"name": "D")";
    for (int i = 0; i < 12; ++i) deep += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 12; ++i) deep += "}]";
    deep += "}";
    EXPECT_NE(EffectReader::Parse(deep, "d").error.find("nests deeper than"), std::string::npos);

    std::string wide = R"({"children": [)";
    // The 200 empty children sit side by side, so only the object count can stop them, not the
    // nesting depth. The comma is left out before the first one to keep the JSON valid.
    for (int i = 0; i < 200; ++i) wide += std::string(i ? "," : "") + "{}";
    wide += "]}";
    EXPECT_NE(EffectReader::Parse(wide, "w").error.find("more than 128 objects"), std::string::npos);

    // One byte over the limit, and all blanks: the size message shows that length is checked
    // before the text is parsed, since blanks alone would be reported as invalid JSON.
    std::string big(EffectReader::kMaxBytes + 1, ' ');
    EXPECT_NE(EffectReader::Parse(big, "b").error.find("larger than"), std::string::npos);

    // Deep JSON that is no template at all is refused without recursion trouble.
    std::string brackets(200000, '[');
    EXPECT_FALSE(EffectReader::Parse(brackets, "x").effect);
}

TEST_F(ParticleTest, ReaderWarnsAboutUnknownKeysButLoads) {
    LogCapture log;
    auto make = EffectLibrary::ParseTemplate(WithChild(R"({"startSzie": 2})"), "Effects/Typo");
    EXPECT_TRUE(make);
    // The warning carries the full path to the misspelt key, so an author can find it, while the
    // setting it was meant for is simply not read.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Effects:Effects/Typo: effect.children[0].particles: unknown key \"startSzie\""));
}

TEST_F(ParticleTest, EveryCutOfAGoodTemplateIsHandled) {
    // Nearly every cut logs nothing useful to a person, so console output is off during the loop.
    // The checks use EXPECT and not ASSERT, because a failed ASSERT would return before the
    // console is switched on again.
    Log::SetConsoleEnabled(false);
    std::string good = kGood;
    // Starts with the empty text and steps by 7 bytes, which lands inside strings, numbers and
    // multi-byte characters alike. The bound keeps n below the full length, so the complete
    // template is never among the cuts.
    for (size_t n = 0; n < good.size(); n += 7) {
        auto r = EffectReader::Parse(good.substr(0, n), "cut");
        EXPECT_FALSE(r.effect) << n;  // every proper prefix is unbalanced JSON
        EXPECT_FALSE(r.error.empty()) << n;
    }
    Log::SetConsoleEnabled(true);
}

TEST_F(ParticleTest, LoadTemplateFindsResourcesAndReportsMissingOnes) {
    std::string root = std::string(OV_BINARY_DIR) + "/particles-test-resources";
    std::filesystem::create_directories(root + "/Effects");
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // fully written before anything tries to load them.
        std::ofstream(root + "/Effects/Pop.json") << kGood;
        std::ofstream(root + "/Effects/Broken.json") << "{";
        std::ofstream(root + "/Effects/notes.txt") << "not an effect";
    }
    Resources::SetRoot(root);
    EXPECT_TRUE(EffectLibrary::LoadTemplate("Effects/Pop"));
    EXPECT_TRUE(EffectLibrary::LoadTemplate("Effects/Pop.json"));
    EXPECT_TRUE(EffectLibrary::LoadTemplate(root + "/Effects/Pop.json"));  // a file path works too
    {
        LogCapture log;
        EXPECT_FALSE(EffectLibrary::LoadTemplate("Effects/Nothing"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Effects:No effect template at Effects/Nothing"));
        // A path that climbs out of the resource root yields no template.
        EXPECT_FALSE(EffectLibrary::LoadTemplate("../outside"));
    }
    LogCapture log;
    auto entries = EffectLibrary::LoadFolder("Effects");
    ASSERT_EQ(entries.size(), 1u);  // the broken one is left out, with its message
    EXPECT_EQ(entries[0].name, "Pop");
    EXPECT_EQ(entries[0].path, "Effects/Pop");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Effects:Cannot read effect template Effects/Broken: not valid JSON"));
    // Registration skips the broken file just as LoadFolder does, so the count is 1. The prefab
    // name is the path below the root without its extension.
    EXPECT_EQ(EffectLibrary::RegisterFolder("Effects"), 1);
    EXPECT_TRUE(Resources::HasPrefab("Effects/Pop"));
    GameObject* fx = Resources::Instantiate("Effects/Pop");
    ASSERT_NE(fx, nullptr);
    // An object built from a template can itself be cloned like any other.
    EXPECT_NE(GameObject::Instantiate(fx), nullptr);
    EXPECT_TRUE(EffectLibrary::LoadFolder("NoSuchFolder").empty());
}

TEST_F(ParticleTest, TextFollowsTheLanguage) {
    auto* text = GameObject::Create("word")->AddComponent<ParticleText>();
    text->SetTexts("Perfect", {{"zh-Hans", "完美"}, {"zh-Hant", "完美!"}});
    // An exact tag wins, so zh-Hant gets its own text. Plain zh and zh-CN have no entry and fall
    // to the zh-Hans text, while en and fr fall to the default text.
    struct Case {
        const char* language;
        const char* shown;
    } cases[] = {{"", "Perfect"}, {"en", "Perfect"}, {"zh-Hans", "完美"}, {"zh-Hant", "完美!"}, {"zh", "完美"},
                 {"zh-CN", "完美"}, {"fr", "Perfect"}};
    for (auto& c : cases) {
        // The language is shared by all ParticleText objects, and the existing component must
        // follow it without being given its texts again.
        ParticleText::SetLanguage(c.language);
        EXPECT_EQ(text->text(), c.shown) << c.language;
    }
    text->SetText("Wow");
    EXPECT_EQ(text->text(), "Wow");
    // Puts the shared language back so that later tests do not start in French.
    ParticleText::SetLanguage("");
}
