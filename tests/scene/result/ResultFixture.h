/*
 * Builds a headless game around the real result state, so tests can enter it as won or lost and
 * watch its screens, ads, effects and scene loads. SetUp fills the static tables and resets the
 * game's static state; a test may then add locks or stars, and calls BuildScene before Win or
 * Lose. Those two write the outcome into the globals and the state machine, then switch to the
 * result state. What happens next is collected in the fake ad service, the effect counts, the
 * probes' entries and the list of loads.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/data/VersionInfo.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/items/ItemMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/tasks/UnlockMgr.h"
#include "game/ui/EffectCreator.h"
#include "scenes/SceneRegistry.h"

namespace resulttest {

// A mediation service the test scripts: what is ready and how a video ends.
class FakeAds : public game::IAdMediation {
public:
    // Tests change these flags at any time to script the next answer; the two counters record how
    // often each kind of ad was shown.
    bool interstitialReady = true;
    bool videoReady = true;
    bool videoCompletes = true;
    int interstitials = 0;
    int videos = 0;

    void SetUserConsent(bool) override {}
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return interstitialReady; }
    void ShowInterstitial(std::function<void()> onClosed) override {
        ++interstitials;
        // Closes at once: the callback runs inside the call, so no frame passes while an ad is up.
        if (onClosed) onClosed();
    }
    bool IsRewardVideoAvailable() override { return videoReady; }
    void ShowRewardVideo(std::function<void(bool)> onComplete) override {
        ++videos;
        // The flag tells the caller whether the video was watched to the end. Set videoCompletes
        // to false to play one that was broken off.
        if (onComplete) onComplete(videoCompletes);
    }
    bool IsBannerAvailable() override { return false; }
    void ShowBanner(game::EBannerPosition, game::EBannerType) override {}
};

// Scene loads the result screen asked for.
struct SceneLoad {
    // The two level numbers are copied when the load is reported, so later changes to the globals
    // do not alter a recorded entry.
    std::string scene;
    int curLevel;
    int levelID;
};

// A single map shared by every source file that includes this header. It outlives a test, so SetUp
// has to clear it.
inline std::map<std::string, int>& EffectCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

// A state that only remembers how it was entered.
class StateProbe : public game::LogicStateBase {
public:
    // One entry per time the state was entered, in order, so the size is also the number of
    // entries.
    std::vector<std::string> mEntries;
    void OnStateEnter(const std::string& param) override { mEntries.push_back(param); }
};

// A headless game scene around the result state: the global managers (event bus, items, ads,
// locks, curtain), a camera, the effect library, and the scene's machine with a ready probe, a
// play probe and the real result state with its screens. Levels 1..20 exist; the scenes it loads
// are the real ones, and every load is recorded.
class ResultTest : public ::testing::Test {
protected:
    static constexpr int kLastLevel = 20;

    // Tables, globals and the ad service are static and outlive a test, so everything a test
    // depends on is set here and not assumed.
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::InputSystem::Init(false);
        engine::Screen::SetSize(640, 960);
        engine::Resources::SetRoot(OV_RESOURCE_DIR);
        // Process id and test name keep tests that run in parallel out of each other's
        // preferences.
        mDir = std::filesystem::temp_directory_path() /
               ("ov-result-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run with the same process id may have left behind.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        engine::PlayerPrefs::Open(mDir / "prefs.sqlite");

        auto& tables = StaticData::StaticDataMgr::mInstance();
        tables.Clear();
        for (int n = 1; n <= kLastLevel; ++n) {
            StaticData::LevelData level;
            level.mID = static_cast<uint16_t>(n);
            level.mStarBallCntRatio = {0.8f, 0.5f, 0.2f};
            tables.mLevelDataMap.Add(level);
        }
        for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
            StaticData::ItemData item;
            item.mID = id;
            // Text ids follow from the item id: item 1 uses 10 and 11, item 2 uses 20 and 21. The
            // strings added below must keep to this pattern.
            item.mDispName = static_cast<uint16_t>(10 * id);
            item.mDesc = static_cast<uint16_t>(10 * id + 1);
            item.mItemType = id == 1 ? StaticData::GlobalDefine::EItemFunctionType::RotateCenter
                                     : StaticData::GlobalDefine::EItemFunctionType::AimingLine;
            // One use per level, so a second use in the same level meets the limit.
            item.mMaxUseCntPerLevel = 1;
            tables.mItemDataMap.Add(item);
        }
        AddString(10, "Spin");
        AddString(11, "Turns the cluster");
        AddString(20, "Laser");
        AddString(21, "Shows the path");
        StaticData::StringMgr::mInitialized = true;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
        StaticData::VersionInfo::mCurChannel = StaticData::GlobalDefine::EChannel::GooglePlay;

        game::GlobalData::ResetToDefaults();
        game::GS_Result::mWinCount = 0;
        game::MenuMgr::sJumpToLevelPageAtStartup = false;
        game::GameLogic::sLevelID = 0;
        game::GameLogic::sLevelData = {};
        EffectCounts().clear();
        // The test keeps its own share of the fake, so it can change the flags while the game is
        // using it. It is installed before BuildScene adds the ads manager.
        mAds = std::make_shared<FakeAds>();
        game::AdMediation::SetInstance(mAds);

        // The real scenes; the loads are recorded as they happen.
        SceneRegistry::RegisterAll();
        // The listener captures this fixture, so TearDown must remove it before the fixture is
        // gone.
        mLoadListener = engine::SceneManager::AddSceneLoadedListener([this](const std::string& name) {
            mLoads.push_back({name, game::GlobalData::sCurLevel, game::GameLogic::sLevelID});
        });
    }

    // The order matters: the listener goes first so that nothing calls into a dying fixture, the
    // engine stops while the preferences are still open, and they are closed before the folder
    // holding their file is deleted.
    void TearDown() override {
        engine::SceneManager::RemoveListener(mLoadListener);
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(mDir);
        game::AdMediation::SetInstance(nullptr);
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GlobalData::ResetToDefaults();
        game::GameLogic::sLevelID = 0;
        game::GameLogic::sLevelData = {};
        game::MenuMgr::sJumpToLevelPageAtStartup = false;
    }

    // Fills only the first language slot of the row; the reference name is made from the id, such
    // as "s10" for 10.
    static void AddString(uint16_t id, const std::string& english) {
        StaticData::StringsData row;
        row.mID = id;
        row.mRefName = "s" + std::to_string(id);
        row.mStrings[0] = english;
        StaticData::StaticDataMgr::mInstance().mStringsDataMap.Add(row);
    }
    // Add locks before BuildScene if they are to count in the first computation of the locks,
    // which happens while it runs.
    static void AddLock(uint16_t id, int needStars, StaticData::GlobalDefine::ELockType type, int param1) {
        StaticData::LockData row;
        row.mID = id;
        row.mNeedStarCount = needStars;
        row.mLockType = type;
        row.mLockParam1 = param1;
        StaticData::StaticDataMgr::mInstance().mLockDataMap.Add(row);
    }
    // Total stars, three per level from level 1 on.
    static void SetStars(int total) {
        // Clears old stars first, so a smaller total also works. A total of 7 gives 3, 3 and 1 to
        // indices 0, 1 and 2, which are levels 1 to 3; zero leaves no stars at all.
        game::GlobalData::sLevelStars.fill(0);
        for (int level = 0; total > 0; ++level, total -= 3) game::GlobalData::sLevelStars[level] = std::min(3, total);
    }

    static engine::Camera* MakeCamera(engine::Vec3 pos = {0, 0, -10}) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(4.8f);
        return cam;
    }

    // The global root and the game scene; runs until the ready probe is current and the locks have
    // been computed once.
    void BuildScene() {
        engine::GameObject* root = engine::GameObject::Create("GlobalObjs");
        // Keeps the managers alive when the result screen loads another scene. The camera and the
        // state machine built below are not marked this way.
        engine::Object::DontDestroyOnLoad(root);
        root->AddComponent<game::EventMgr>();
        items = root->AddComponent<game::ItemMgr>();
        root->AddComponent<game::AdsManager>();
        root->AddComponent<game::UnlockMgr>();
        curtain = game::ScreenSwitchBlackout::Create();

        engine::Camera* cam = MakeCamera();
        auto* fx = engine::GameObject::Create("EffectCreator")->AddComponent<game::EffectCreator>();
        for (const char* name : {"Win", "StarGlow", "StarGlow2"}) {
            // The lambda takes its own copy of the name, since it is called long after this loop
            // variable has ended.
            std::string n = name;
            fx->m_PrefabConfig.push_back({n, [n] {
                                              ++EffectCounts()[n];
                                              return engine::GameObject::Create("fx:" + n);
                                          }});
        }
        // Items may be used only while a play state exists.
        engine::GameObject::Create("PlayState")->AddComponent<game::GS_Game>();

        // The states are made as children first and the machine is added last, so the states and
        // the result screens exist before it starts. Its start-up state is named before the first
        // frame runs.
        auto* logicObj = engine::GameObject::Create("GameLogic");
        ready = engine::GameObject::Create("Ready", logicObj->transform())->AddComponent<StateProbe>();
        play = engine::GameObject::Create("Game", logicObj->transform())->AddComponent<StateProbe>();
        result = engine::GameObject::Create("Result", logicObj->transform())->AddComponent<game::GS_Result>();
        result->mStateName = "Result";
        result->BuildScreens(cam);
        logic = logicObj->AddComponent<game::GameLogic>();
        logic->mStartupStateName = "Ready";
        // Twelve frames for start-up. A failed assertion here leaves only this function, so a test
        // that must not go on has to check for fatal failures itself.
        Seconds(0.2f);
        ASSERT_EQ(CurrentState(), "Ready");
    }

    // Whether the menu scene opened on the level map after a return.
    static bool MenuOpenedOnTheMap() {
        // The instance is tested first because there may be no menu yet while the load is under
        // way. Gives up after one second.
        return RunUntil([] { return game::MenuMgr::mInstance && game::MenuMgr::mInstance->CurStateName() == "Level"; }, 1);
    }

    // The play state's win with `stars` and `score`, as the play state records it, then the result.
    void Win(int level, int stars, int score = 250, bool firstPass = true) {
        // Everything is written before EnterResult, because the result state reads the outcome as
        // it is entered.
        game::GlobalData::sCurLevel = static_cast<uint16_t>(level);
        game::GameLogic::sLevelID = level;
        // Raises the highest passed level but never lowers it: with 5 passed, winning level 3
        // leaves 5 and winning 6 makes it 6. With firstPass false it is left alone.
        if (firstPass) game::GlobalData::sCurPassedLevel = std::max(game::GlobalData::sCurPassedLevel, level);
        game::GlobalData::SetLevelStars(level, stars);
        logic->mCurStar = stars;
        logic->mCurLevelScore = score;
        logic->mGameResult = game::EGameResult::Win;
        EnterResult("");
    }
    // Sets only the outcome; level, stars and score keep the values they had. The reason reaches
    // the result state as its entry parameter.
    void Lose(const std::string& reason) {
        logic->mGameResult = game::EGameResult::Lose;
        EnterResult(reason);
    }
    void EnterResult(const std::string& reason) {
        // A second result in one test goes back through the play state, so that the result state
        // is really left and entered again. This adds an entry to the play probe.
        if (CurrentState() == "Result") {
            logic->ChangeState("Game");
            Frames(2);
        }
        logic->ChangeState("Result", reason);
        Frames(2);
        ASSERT_EQ(CurrentState(), "Result");
    }

    std::string CurrentState() const {
        return logic && logic->CurState() ? logic->CurState()->mStateName : std::string("<none>");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    // Rounds to the nearest frame, so a product just under a whole number, such as 11.9999, still
    // gives 12 frames.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    static bool RunUntil(const std::function<bool()>& done, float limit) {
        // Checks before each frame, so a condition that already holds costs no time; the check
        // after the loop covers the last frame. A limit of 1 gives 60 frames and up to 61 checks.
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // An empty or destroyed object counts as hidden, and so does an active one under an inactive
    // parent.
    static bool Shown(const engine::Ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    bool ButtonsShown() const { return Shown(result->m_Win_ReturnBtn) && Shown(result->m_Win_GameCenterBtn); }

    std::filesystem::path mDir;
    std::shared_ptr<FakeAds> mAds;
    // Loads in the order they happened, across the whole test.
    std::vector<SceneLoad> mLoads;
    int mLoadListener = 0;
    // These pointers stay null until BuildScene has run, and the fixture owns none of the objects.
    // Don't use those of the game scene after another scene has replaced it.
    game::ItemMgr* items = nullptr;
    game::ScreenSwitchBlackout* curtain = nullptr;
    game::GameLogic* logic = nullptr;
    StateProbe* ready = nullptr;
    StateProbe* play = nullptr;
    game::GS_Result* result = nullptr;
};

}  // namespace resulttest
