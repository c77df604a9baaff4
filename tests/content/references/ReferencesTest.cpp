// Every picture, sound, effect and background that the game's code and data name must be packaged, so a
// missing asset fails here and not on a player's screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "game/audio/SoundMgr.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/BallTypes.h"
#include "game/flow/GS_Game.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/HeadlessGame.h"

#include <memory>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Two regex scans pull names out of the C++ sources under OV_SOURCE_DIR, and the tests look them
// up as files under this folder. Names put together at run time escape those scans, so the ball
// pictures and the numbered hit sounds are rebuilt here from the colour enum and counters. The
// level test works the other way round: it runs the headless game on the same folder, opens each
// level in turn and searches the captured log for complaints about assets.
const fs::path kResources = OV_RESOURCE_DIR;

// Takes a path without its extension; one match among the four types is enough, whichever it is.
bool Packaged(const std::string& path) {
    for (const char* ext : {".png", ".wav", ".json", ".bytes"})
        if (fs::is_regular_file(kResources / (path + ext))) return true;
    return false;
}

// String literals of the game's sources.
std::vector<std::string> SourceLiterals() {
    std::vector<std::string> out;
    // Group 1 is the text between the quotes. A backslash is consumed together with the character
    // after it, so an escaped quote does not end the literal; escapes stay in the result
    // undecoded.
    static const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (const char* dir : {"game", "scenes"}) {
        for (auto& entry : fs::recursive_directory_iterator(fs::path(OV_SOURCE_DIR) / dir)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) out.push_back((*it)[1]);
        }
    }
    return out;
}

// Collects the first argument of a call where it is a complete literal: CreateEffect("Boom", p)
// gives Boom, while CreateEffect("Boom" + n) is skipped because a plus follows the quote. The call
// name is pasted into the regex, so it must hold no regex metacharacters.
std::vector<std::string> CallArguments(const std::string& call) {
    std::vector<std::string> out;
    std::regex pattern(call + "\\(\"([^\"]+)\"\\s*[,)]");  // whole names, not prefixes
    for (const char* dir : {"game", "scenes"}) {
        for (auto& entry : fs::recursive_directory_iterator(fs::path(OV_SOURCE_DIR) / dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) out.push_back((*it)[1]);
        }
    }
    return out;
}

}  // namespace

TEST(AssetReferencesTest, EveryResourcePathInTheCodeIsPackaged) {
    static const std::regex resourcePath(
        "(Balls|UI|Items|Shop|Result|Shooter|ScoreBar|Center|Fish|BgFish|Backgrounds|Compliments|Particles|Logo|Menu|"
        "LevelMap|Sfx|Music|Effects)/[A-Za-z0-9_]*[A-Za-z0-9]");
    // A set, so a path used in many places is reported once.
    std::set<std::string> missing;
    int checked = 0;
    for (const std::string& lit : SourceLiterals()) {
        // The whole literal must match and end in a letter or digit, so a prefix completed at run
        // time, such as "Balls/Split_", is passed over.
        if (!std::regex_match(lit, resourcePath)) continue;
        ++checked;
        if (!Packaged(lit)) missing.insert(lit);
    }
    // Guards against an empty pass: if the scan found no sources or the pattern stopped matching,
    // nothing would be missing and the test would succeed.
    EXPECT_GT(checked, 20);
    for (const auto& m : missing) ADD_FAILURE() << "not packaged: " << m;
}

TEST(AssetReferencesTest, EveryEffectAndSoundNamedInCallsExists) {
    for (const std::string& name : CallArguments("CreateEffect"))
        EXPECT_TRUE(fs::is_regular_file(kResources / "Effects" / (name + ".json"))) << "effect " << name;
    for (const std::string& name : CallArguments("ShowEffect"))
        EXPECT_TRUE(fs::is_regular_file(kResources / "Effects" / (name + ".json"))) << "effect " << name;
    for (const std::string& name : CallArguments("PlaySoundEffect"))
        EXPECT_TRUE(fs::is_regular_file(kResources / "Sfx" / (name + ".wav"))) << "sound " << name;
    for (const auto& sfx : game::SoundMgr::StandardSfxNames())
        EXPECT_TRUE(fs::is_regular_file(kResources / "Sfx" / (std::string(sfx.name) + ".wav"))) << sfx.name;
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(Packaged("Sfx/BallHit" + std::to_string(i)));
}

TEST(AssetReferencesTest, EveryBallLookOfEveryColourIsPackaged) {
    for (int c = 0; c < static_cast<int>(game::EColorType::Max); ++c) {
        std::string name(game::ColorTypeName(static_cast<game::EColorType>(c)));
        EXPECT_TRUE(Packaged("Balls/" + name)) << name;
        // Colour 0 needs only its base picture; the split and changing frames are required from
        // colour 1 on.
        if (c == 0) continue;
        for (int n = 0; n < 5; ++n) EXPECT_TRUE(Packaged("Balls/Split_" + name + "_" + std::to_string(n))) << name;
        for (int n = 0; n < 11; ++n) EXPECT_TRUE(Packaged("Balls/Changing_" + name + "_" + std::to_string(n))) << name;
    }
    for (const char* kind : {"Balls/Stone", "Balls/Bomb", "Balls/Ice", "Balls/IcyBomb"}) EXPECT_TRUE(Packaged(kind));
}

// Every level opens in the real scene without a missing picture, sound, background or effect.
class LevelAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("ov-refs-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        game = std::make_unique<HeadlessGame>(dir.string(), 20261223, kResources.string());
    }
    void TearDown() override {
        // The game goes first, so that it is no longer using the folder when that is deleted.
        game.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<HeadlessGame> game;
    fs::path dir;
};

TEST_F(LevelAssetsTest, EveryLevelOpensWithoutAMissingAsset) {
    std::vector<uint16_t> levels;
    for (const auto& level : StaticData::StaticDataMgr::mInstance().mLevelDataMap) levels.push_back(level.mID);
    // With no levels the loop below would check nothing and pass.
    ASSERT_FALSE(levels.empty());
    for (uint16_t level : levels) {
        EXPECT_TRUE(Resources::HasPrefab("SceneBg/" + StaticData::StaticDataMgr::mInstance().mLevelDataMap[level].mMapName))
            << "level " << level;
        // Made afresh for each level and before the scene opens, so it holds the loading messages
        // and a bad line is blamed on the right level.
        LogCapture cap;
        SceneRegistry::OpenLevel(level);
        // 90 steps of 1/60 s give the level 1.5 seconds of game time, so assets first asked for
        // after opening are caught too.
        for (int i = 0; i < 90; ++i) Engine::Step(1 / 60.f);
        // An assertion, unlike the checks around it: a level without a map ends the whole test.
        ASSERT_TRUE(game::GS_Game::mInstance && game::GS_Game::mInstance->mMap) << "level " << level;
        for (const auto& line : cap.Lines()) {
            if (line.level == LogLevel::Info) continue;
            // Only these phrases fail the test; other warnings pass. They must stay in step with
            // the wording of the engine's log messages.
            for (const char* sign : {"No texture", "Didn't find", "No sfx named", "No clip", "No prefab", "No effect"})
                EXPECT_EQ(line.text.find(sign), std::string::npos) << "level " << level << ": " << line.text;
        }
    }
}
