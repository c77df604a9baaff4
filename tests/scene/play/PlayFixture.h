/*
 * Builds a small headless game scene for the play tests and gives them ways to step and inspect
 * it. A test first stores its level with AddLevel and WriteMap, then calls EnterPlay, which
 * selects the level, builds the states and steps frames until play has begun. From there it reads
 * balls by slot id, or places a flying ball and reports its hit directly through Land. Engine,
 * level selection, caches and effect counts are process-wide, so SetUp puts them into a known
 * state before each test.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GS_Ready.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/Shooter.h"
#include "game/shooting/ShooterBuilder.h"
#include "game/shooting/Walls.h"
#include "game/ui/DebugMode.h"
#include "game/ui/EffectCreator.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace playtest {

// One ball of a test map.
struct MapBall {
    game::EBallType type;
    game::EColorType color;
    int layer, phase, index;
};

// Writes the map as the game reads it, with the centre at the origin and the enums as their
// numbers. A list without balls gives an empty BallList.
inline std::string MapJson(const std::vector<MapBall>& balls) {
    std::string s = "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[";
    for (size_t n = 0; n < balls.size(); ++n) {
        const MapBall& b = balls[n];
        s += (n ? "," : "");
        s += "{\"BallType\":" + std::to_string(static_cast<int>(b.type)) +
             ",\"ColorType\":" + std::to_string(static_cast<int>(b.color)) + ",\"Layer\":" + std::to_string(b.layer) +
             ",\"Phase\":" + std::to_string(b.phase) + ",\"Index\":" + std::to_string(b.index) + "}";
    }
    return s + "]}";
}

// A flat 40 px disc (0.4 world units at 100 px per unit): the field measures its ball size from it.
inline std::shared_ptr<engine::Texture> Disc(engine::Color c, int px = 40) {
    auto tex = engine::Texture::Create(px, px);
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            // Measured from the pixel's middle, so the disc is symmetric. At 40 px, the pixel at
            // 0,20 lies about 19.5 from the centre and is filled; the corner at 0,0 lies about
            // 27.6 away and stays untouched.
            const float dx = x + 0.5f - px / 2.0f, dy = y + 0.5f - px / 2.0f;
            if (std::sqrt(dx * dx + dy * dy) <= px / 2.0f) tex->SetPixel(x, y, c);
        }
    return tex;
}

// Stores generated textures under the paths the balls load from, so the tests need no art files.
// It must run after the engine and the resource root are set up.
inline void StoreArt() {
    using game::EColorType;
    auto store = [](const std::string& path, std::shared_ptr<engine::Texture> t) {
        engine::Resources::Store<engine::Texture>(path, std::move(t));
    };
    for (int v = 0; v < game::kColorTypeCount; ++v) {
        const std::string name(game::ColorTypeName(static_cast<EColorType>(v)));
        // Value 0 gets a plain grey instead of a colour from GetBallColor. The texture is then
        // shared by the ball and its split and changing frames.
        auto tex = Disc(v == 0 ? engine::Color{0.4f, 0.4f, 0.4f, 1} : game::Ball::GetBallColor(static_cast<EColorType>(v)));
        store("Balls/" + name, tex);
        for (int n = 0; n < game::Ball::kSplitFrameCount; ++n) store("Balls/Split_" + name + "_" + std::to_string(n), tex);
        for (int n = 0; n < game::Ball::kChangingFrameCount; ++n)
            store("Balls/Changing_" + name + "_" + std::to_string(n), tex);
    }
    for (const char* kind : {"Stone", "Bomb", "Ice", "IcyBomb"}) store(std::string("Balls/") + kind, Disc({0.5f, 0.5f, 0.5f, 1}));
    store("Center/Center", Disc({0.1f, 0.3f, 0.5f, 1}, 120));
}

// Counts every effect made through the library, by name.
inline std::map<std::string, int>& EffectCounts() {
    // A static inside an inline function is one object for the whole program, so the effect
    // prefabs and the tests count in the same map. It outlives a test, which is why SetUp clears
    // it.
    static std::map<std::string, int> counts;
    return counts;
}

// Remembers the parameters the "Result" state was entered with.
class ResultProbe : public game::LogicStateBase {
public:
    // One entry for each time the state is entered, so the size also shows whether the result came
    // more than once.
    std::vector<std::string> mEntries;
    void OnStateEnter(const std::string& param) override { mEntries.push_back(param); }
};

// A small real game scene, headless: camera, walls, effect library, the game scene's state machine
// with its ready, play and result states, and optionally the shooter. Each test writes its level's
// map and record first.
class PlayTest : public ::testing::Test {
protected:
    // The level being played; tests may change it before they write the level.
    uint16_t level = 7;

    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
        // Each test has a folder of its own, emptied before use, so maps from an earlier run or
        // another test are not picked up. Names of parameterised tests contain slashes and become
        // nested folders.
        resourceDir = std::filesystem::path(OV_BINARY_DIR) / "test-scene-play" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(resourceDir);
        std::filesystem::create_directories(resourceDir / "Map");
        engine::Resources::SetRoot(resourceDir.string());
        // Sprites cached by an earlier test would refer to its textures, so the caches are emptied
        // before new art is stored.
        game::Ball::ResetSpriteCaches();
        StoreArt();
        scenes::RegisterBallPrefabs();
        game::GlobalData::ResetToDefaults();
        game::DebugMode::IsDebugMode = false;
        game::GameLogic::sLevelID = 0;
        game::GameLogic::sLevelData = {};
        EffectCounts().clear();

        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();

        walls = engine::GameObject::Create("Walls")->AddComponent<game::Walls>();
        // The bodies are made by this explicit call; shots bounce off them, and BuildScene hands
        // the same walls to the play state.
        walls->CreateWallBodies(walls->transform());

        auto* fx = engine::GameObject::Create("EffectCreator")->AddComponent<game::EffectCreator>();
        for (const char* name : {"HitBomb", "HitBallNoCombo", "IcyBombExplode", "IceBreak", "Combo", "Compliment_1",
                                 "Compliment_2", "Compliment_3", "HitWall", "CenterBreak", "Spin"}) {
            // Copied into a string that the lambda captures by value, since it runs long after
            // this loop. Each effect is an empty object, and making it raises its count.
            std::string n = name;
            fx->m_PrefabConfig.push_back({n, [n] {
                                              ++EffectCounts()[n];
                                              return engine::GameObject::Create("fx:" + n);
                                          }});
        }
    }

    // Undoes what lives outside the scene. The fixture's raw pointers refer to objects of the
    // engine, so they must not be used after Shutdown.
    void TearDown() override {
        StaticData::StaticDataMgr::mInstance().Clear();
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        engine::Resources::ClearCache();
        game::Ball::ResetSpriteCaches();
        game::GlobalData::ResetToDefaults();
        game::GameLogic::sLevelID = 0;
        game::GameLogic::sLevelData = {};
    }

    // The level record: star ratios, punishment count, queue length, push strength.
    void AddLevel(std::array<float, 3> ratios = {0.8f, 0.5f, 0.2f}, int addBallCount = 0, int shootBallCount = 3,
                  float rotateSpeedRatio = 1.0f) {
        // Filed under the current value of level, so level has to be changed before this call and
        // before WriteMap, or record and map would belong to different levels.
        StaticData::LevelData rec;
        rec.mID = level;
        rec.mStarBallCntRatio = ratios;
        rec.mMapName = "Reef";
        rec.mRotateSpeedRatio = rotateSpeedRatio;
        rec.mShootBallCount = shootBallCount;
        rec.mAddBallCount = addBallCount;
        StaticData::StaticDataMgr::mInstance().mLevelDataMap.Add(rec);
    }

    void WriteMap(const std::vector<MapBall>& balls) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the game opens it.
        std::ofstream(resourceDir / "Map" / (std::to_string(level) + ".bytes"), std::ios::binary) << MapJson(balls);
    }

    // The game scene's machine with its three states; the shooter when asked for.
    void BuildScene(bool withShooter = false) {
        if (withShooter) shooter = game::ShooterBuilder::Build(nullptr);
        // The states are made as children first and GameLogic is added last, so they exist when it
        // starts. No frame is stepped here, which lets a test still assign fields before the first
        // state is entered.
        auto* logicObj = engine::GameObject::Create("GameLogic");
        ready = engine::GameObject::Create("Ready", logicObj->transform())->AddComponent<game::GS_Ready>();
        play = engine::GameObject::Create("Game", logicObj->transform())->AddComponent<game::GS_Game>();
        play->m_Walls = walls;
        result = engine::GameObject::Create("Result", logicObj->transform())->AddComponent<ResultProbe>();
        logic = logicObj->AddComponent<game::GameLogic>();
        logic->mStartupStateName = "Ready";
    }

    // Selects the level, builds the scene and runs it until play has begun. With `freeze` the
    // cluster is held still, so that slots stay where the test computed them.
    void EnterPlay(bool withShooter = false, bool freeze = true) {
        // Comes before BuildScene because the states work from the selected level. AddLevel and
        // WriteMap must have run by now.
        game::GameLogic::LoadLevelData(level);
        game::GlobalData::sCurLevel = level;
        BuildScene(withShooter);
        // The ready state lasts about a second, or 60 frames; 200 leave room and still end the
        // loop if play never begins.
        for (int i = 0; i < 200 && CurrentState() != "Game"; ++i) Frames(1);
        ASSERT_EQ(CurrentState(), "Game");
        ASSERT_TRUE(play->mMap);
        ASSERT_TRUE(play->mMap->GetCenter());
        // Without this, hits would turn the cluster and slot positions worked out earlier would no
        // longer fit.
        if (freeze) Body()->SetFreezeRotation(true);
        Frames(1);
    }

    std::string CurrentState() const {
        return logic && logic->CurState() ? logic->CurState()->mStateName : std::string("<none>");
    }

    static void Frames(int n) {
        // A fixed step of a sixtieth of a second, so results don't depend on the speed of the
        // machine.
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    // Rounds up to whole frames: 0.01 seconds is 0.6 of a frame and runs one.
    static void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }

    // This and the two helpers below need play to have begun, as the map is made by the play
    // state.
    game::GameMap* Map() const { return play->mMap.get(); }
    game::Ball* At(const std::string& id) const { return Map()->GetBall(id); }
    engine::Rigidbody* Body() const { return Map()->GetCenter()->GetComponent<engine::Rigidbody>(); }

    // World point of a slot as the cluster stands now.
    engine::Vec3 SlotWorld(const std::string& id) const {
        // The id is split into layer, phase and index, and the slot's local position is then
        // carried through the centre's present transform, so a cluster that has turned gives the
        // turned point.
        int32_t l, p, i;
        game::GameMap::ParseBallID(id, l, p, i);
        return Map()->GetCenter()->transform()->TransformPoint(Map()->GetBallLocalPosition(l, p, i));
    }

    // A flying ball at rest at a world point, handed to the play state as its shot in flight.
    game::FlyBall* MakeFlyBall(game::EColorType color, engine::Vec3 pos) {
        game::Ball* ball = game::GS_Game::CreateABallObj(game::EBallType::Color, color, pos, "FlyBall");
        // EXPECT is used because ASSERT can't return from a function that gives back a value.
        EXPECT_NE(ball, nullptr);
        ball->mIsFlyBall = true;
        ball->gameObject()->SetLayer(engine::Layers::Define("FlyBall"));
        auto* fly = ball->gameObject()->AddComponent<game::FlyBall>();
        fly->SetDelegate(play);
        // Registered as the current shot, so the play state treats the ball as one it fired
        // itself.
        play->mFlyBall = fly;
        return fly;
    }

    // A shot that stopped in slot `slot` against the field ball in slot `hit`.
    void Land(game::EColorType color, const std::string& slot, const std::string& hit) {
        game::Ball* target = At(hit);
        ASSERT_NE(target, nullptr) << "no ball at " << hit;
        // The ball is placed right in its slot and the hit is reported by a direct call, so the
        // outcome doesn't depend on a simulated flight.
        MakeFlyBall(color, SlotWorld(slot));
        play->OnFlyBallHitBall(target->gameObject(), {0, 1, 0});
    }

    int EffectCount(const std::string& name) const {
        // Looked up with find so that asking for an effect that was never made gives 0 without
        // adding an entry.
        auto it = EffectCounts().find(name);
        return it == EffectCounts().end() ? 0 : it->second;
    }

    std::filesystem::path resourceDir;
    // Not owned by the fixture. The walls are set in SetUp and the others in BuildScene; shooter
    // stays null unless it was asked for.
    game::Walls* walls = nullptr;
    game::Shooter* shooter = nullptr;
    game::GameLogic* logic = nullptr;
    game::GS_Ready* ready = nullptr;
    game::GS_Game* play = nullptr;
    ResultProbe* result = nullptr;
};

}  // namespace playtest
