// The game's effect templates in Assets/Effects: each loads, shows at once, and is over by the time its
// caller destroys it (or keeps going, for the ones that are shown until hidden).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "ParticleFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/EffectReader.h"
#include "engine/particles/ParticleText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points into the source tree, so the tests read the templates themselves and need no resource
// root.
const fs::path kEffects = fs::path(OV_SOURCE_DIR) / "Assets" / "Effects";

// How the game uses each effect: the seconds after which the caller destroys it, or 0 when it stays
// until it is hidden or its screen goes. The trail shows only while its ball moves.
struct Use {
    // Also the template's file name without ".json".
    const char* name;
    float destroyedAfter;
    // Makes the test shift the effect before each of its first frames, since an effect that emits
    // by distance shows nothing at rest.
    bool moves = false;
};
// Must match the folder one to one: a template without a row here fails the loading test, and so
// does a row without its template.
const Use kUses[] = {
    {"BallCollisionAlert", 0}, {"BallTail", 0, true}, {"HitBomb", 1},      {"IcyBombExplode", 1},
    {"HitBallNoCombo", 1},     {"IceBreak", 1.8f},   {"Combo", 1},        {"Compliment_1", 2},
    {"Compliment_2", 2},       {"Compliment_3", 2},  {"HitWall", 4},      {"CenterBreak", 2},
    {"Spin", 5},               {"ChangeColor", 0.6f}, {"SplitBall", 0.5f}, {"StarGlow", 2},
    {"StarGlow2", 0},          {"Win", 1.5f},        {"StarPass", 1},
};

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sums over the whole tree, because an effect can spread its particles over several child systems.
int Particles(GameObject* fx) {
    int n = 0;
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) n += ps->particleCount();
    return n;
}

// The loop already visits the systems below, so each one is asked only about itself.
bool Alive(GameObject* fx) {
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true))
        if (ps->IsAlive(false)) return true;
    return false;
}

class ShippedEffectsTest : public ParticleTest {
protected:
    // Any line logged while loading fails the test, apart from missing textures, which are
    // expected because the fixture's resource root is empty. The factory is returned either way,
    // so callers check it themselves.
    EffectLibrary::Factory Load(const std::string& name) {
        LogCapture log;
        EffectLibrary::Factory make = EffectLibrary::LoadTemplate((kEffects / (name + ".json")).string());
        // rfind from position 0 finds the text only at the very start, so this is a "starts with"
        // test.
        for (const auto& line : log.Lines())
            if (line.text.rfind("Particles:No texture", 0) != 0) ADD_FAILURE() << name << ": " << line.text;
        return make;
    }
};

}  // namespace

TEST_F(ShippedEffectsTest, EveryTemplateInTheFolderLoadsCleanly) {
    std::set<std::string> used;
    for (const Use& u : kUses) used.insert(u.name);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kEffects)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        std::string name = entry.path().stem().string();
        // Parsed directly first, because the result carries the error and the warnings; Load below
        // then takes the same file through the library.
        EffectReader::Result r = EffectReader::Parse(Read(entry.path()), name);
        ASSERT_TRUE(r.effect) << name << ": " << r.error;
        EXPECT_TRUE(r.warnings.empty()) << name << ": " << (r.warnings.empty() ? "" : r.warnings.front());
        EXPECT_EQ(r.effect->name, name) << "the template's name is its file name";
        EXPECT_TRUE(used.count(name)) << name << " is not an effect the game asks for";
        EXPECT_TRUE(Load(name)) << name;
    }
    // Every file was found in kUses and file names are unique, so equal counts mean that no row
    // lacks its template.
    EXPECT_EQ(count, static_cast<int>(std::size(kUses)));
}

TEST_F(ShippedEffectsTest, EachShowsAtOnceAndIsOverBeforeItsCallerDestroysIt) {
    for (const Use& u : kUses) {
        SCOPED_TRACE(u.name);
        EffectLibrary::Factory make = Load(u.name);
        // Calling an empty factory would throw, so the test stops here instead.
        ASSERT_TRUE(make);
        GameObject* fx = make();
        ASSERT_NE(fx, nullptr);
        fx->transform()->SetPosition({0, 0, -0.01f});
        // Six frames at 1/60 s make the 0.1 s in which something has to appear.
        for (int i = 0; i < 6; ++i) {
            if (u.moves) fx->transform()->Translate({0.25f, 0, 0});
            Frames(1);
        }
        // A word is not a particle, so an effect with text passes without any particles.
        bool showsText = !fx->GetComponentsInChildren<ParticleText>().empty();
        EXPECT_TRUE(Particles(fx) > 0 || showsText) << "nothing to see in the first 0.1 s";
        // The six frames above count towards the time: for 1 s, 53 more make 59 of 60. The
        // shortest, 0.5 s, still leaves 23 to run.
        if (u.destroyedAfter > 0) {
            // A frame before the caller's destroy, nothing may be left to cut off.
            Frames(static_cast<int>(u.destroyedAfter * 60) - 7);
            EXPECT_EQ(Particles(fx), 0) << "particles left at " << u.destroyedAfter << " s";
        } else {
            // Six more seconds, longer than the longest timed effect. Alive is asked instead of
            // the particle count, because the trail no longer moves here and may have no particles
            // while it still runs.
            Frames(360);
            EXPECT_TRUE(Alive(fx)) << "should keep going until hidden";
        }
        // The extra frame lets the removal go through before the next effect is made.
        Object::Destroy(fx);
        Frames(1);
    }
}

TEST_F(ShippedEffectsTest, TheTrailFollowsTheBallAndFadesWithinHalfASecondOfLanding) {
    GameObject* ball = GameObject::Create("FlyBall");
    GameObject* tail = Load("BallTail")();
    tail->transform()->SetParent(ball->transform(), false);
    // Half a second of flight, 7.5 units to the right.
    for (int i = 0; i < 30; ++i) {
        ball->transform()->Translate({0.25f, 0.1f, 0});  // 15 units a second
        Frames(1);
    }
    // Without this the loop below could pass with no particles to look at.
    ASSERT_GT(Particles(tail), 20);
    // Everything trails behind the ball, nothing runs ahead of it.
    float ballX = ball->transform()->position().x;
    // Compared in world space, since the systems move with the ball. The 0.3 leaves room for
    // particles spread around it.
    for (ParticleSystem* ps : tail->GetComponentsInChildren<ParticleSystem>())
        for (const Particle& p : ps->particles()) EXPECT_LT(ps->WorldPosition(p).x, ballX + 0.3f);

    // Landing: detached where it is, emission stopped (the root's system stops them all), destroyed
    // 0.5 s later.
    tail->transform()->SetParent(nullptr, true);
    ParticleSystem* root = tail->GetComponent<ParticleSystem>();
    ASSERT_NE(root, nullptr);
    root->Stop();
    for (ParticleSystem* ps : tail->GetComponentsInChildren<ParticleSystem>()) EXPECT_FALSE(ps->isEmitting());
    // One frame short of the 30 that make up 0.5 s.
    Frames(29);
    EXPECT_EQ(Particles(tail), 0) << "particles would be cut off";
}

// The same object is asked again after each change of language, so the word has to follow the
// setting and not stay as it was when the effect was made.
TEST_F(ShippedEffectsTest, ComplimentsShowTheirWordInThePlayersLanguage) {
    struct Case {
        const char* name;
        const char* english;
        const char* chinese;
    } cases[] = {{"Compliment_1", "Good", "不错"}, {"Compliment_2", "Great", "很棒"}, {"Compliment_3", "Perfect", "完美"}};
    for (auto& c : cases) {
        GameObject* fx = Load(c.name)();
        auto texts = fx->GetComponentsInChildren<ParticleText>();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        ParticleText::SetLanguage("en");
        EXPECT_EQ(texts[0]->text(), c.english);
        ParticleText::SetLanguage("zh-Hans");
        EXPECT_EQ(texts[0]->text(), c.chinese);
        // Traditional Chinese has no exact word to match here; it must only give some text that
        // isn't the English one.
        ParticleText::SetLanguage("zh-Hant");
        EXPECT_FALSE(texts[0]->text().empty());
        EXPECT_NE(texts[0]->text(), c.english);
    }
    // The language is shared by all texts and would otherwise carry over into later tests.
    ParticleText::SetLanguage("");
}

// Only when the art has been generated into the build's resources.
TEST_F(ShippedEffectsTest, EveryTextureTheTemplatesNameExists) {
    if (!fs::is_directory(fs::path(OV_RESOURCE_DIR) / "Particles")) GTEST_SKIP() << "no generated art in " << OV_RESOURCE_DIR;
    Resources::SetRoot(OV_RESOURCE_DIR);
    for (const Use& u : kUses) {
        // A std::function and not auto, because the lambda calls itself to go down the tree.
        std::function<void(const EffectNode&)> check = [&](const EffectNode& n) {
            // A node may have no particles, and an empty path names no texture, so neither has
            // anything to resolve.
            if (n.particles && !n.particles->renderer.texturePath.empty()) {
                EXPECT_TRUE(Resources::Resolve(n.particles->renderer.texturePath, {".png"}))
                    << u.name << "/" << n.name << ": " << n.particles->renderer.texturePath;
            }
            for (const EffectNode& c : n.children) check(c);
        };
        EffectReader::Result r = EffectReader::Parse(Read(kEffects / (std::string(u.name) + ".json")), u.name);
        ASSERT_TRUE(r.effect);
        check(r.effect->root);
    }
}
