#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/levelmap/LevelIcon.h"
#include "game/levelmap/LevelScroller.h"
#include "game/levelmap/Menu_Level.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/tasks/GuideMgr.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"
#include "scenes/runner/TapTarget.h"

namespace menutest {

// The whole game, headless, through its registered scenes, with a fresh player in a temporary data
// directory. Taps and drags go in as pointer input at screen points.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = std::filesystem::temp_directory_path() /
               ("ov-menu-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        game::MenuMgr::sJumpToLevelPageAtStartup = false;
        mGame = std::make_unique<HeadlessGame>(mDir.string(), 7, OV_RESOURCE_DIR);
    }
    void TearDown() override {
        mGame.reset();
        std::filesystem::remove_all(mDir);
        game::MenuMgr::sJumpToLevelPageAtStartup = false;
        game::GlobalData::ResetToDefaults();
    }

public:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
    static std::string MenuState() { return game::MenuMgr::mInstance ? game::MenuMgr::mInstance->CurStateName() : ""; }
    static bool InMenu(const std::string& state) { return Scene() == "Menu" && MenuState() == state; }

    // The level map, opened the way a return from a level opens it, with its icons placed.
    static void OpenMap() {
        game::MenuMgr::sJumpToLevelPageAtStartup = true;
        engine::SceneManager::LoadScene("Menu");
        // Until the load has happened: a map shown before it is the old one.
        ASSERT_TRUE(RunUntil(
            [] { return !engine::SceneManager::IsLoadPending() && InMenu("Level") && Map() && !Map()->mLevelIconDic.empty(); },
            2));
        ASSERT_TRUE(RunUntil([] { return !game::ScreenSwitchBlackout::IsShowing(); }, 2));
        // The guide of a first visit and the day's award page take no part here.
        if (game::GuideMgr::IsShowing()) game::GuideMgr::CloseGuide();
        CloseAwardPage();
        Frames(15);  // the sprite buttons' touch areas are made
    }
    // The daily award page covers the map on the first visit of a day; put away as its close button
    // does (a dialog of a later visit may lie over that button).
    static void CloseAwardPage() {
        if (engine::GameObject* page = TapTarget::Find("AwardPage")) page->SetActive(false);
    }

    static game::Menu_Level* Map() { return game::Menu_Level::mInstance; }
    static game::LevelIcon* Icon(int level) {
        auto it = Map()->mLevelIconDic.find(level);
        return it == Map()->mLevelIconDic.end() ? nullptr : it->second.get();
    }
    static game::LevelScroller* Scroller() { return Map()->m_LevelScroller.get(); }
    static float RootY() { return Scroller()->m_LevelIconRoot->localPosition().y; }
    static engine::Vec2 ScreenPointOf(const std::string& name) {
        auto p = TapTarget::ScreenCentre(TapTarget::Find(name));
        EXPECT_TRUE(p) << "no " << name << " on screen";
        return p.value_or(engine::Vec2{-1, -1});
    }
    static engine::Vec2 IconScreenPoint(int level) {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(Icon(level)->transform()->position());
        return {s.x, s.y};
    }

    static void TapAt(engine::Vec2 p) {
        engine::Input::InjectPointerDown(p.x, p.y);
        Frames(1);
        engine::Input::InjectPointerUp(p.x, p.y);
        Frames(1);
    }
    static void Tap(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return TapTarget::Find(name) != nullptr; }, 5)) << "no " << name;
        TapAt(ScreenPointOf(name));
    }
    // Press at `from`, move in `steps` frames to `to`, release there.
    static void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        engine::Input::InjectPointerDown(from.x, from.y);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::InjectPointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            Frames(1);
        }
        engine::Input::InjectPointerUp(to.x, to.y);
        Frames(1);
    }
    // Until the curtain of a screen change has cleared: a touch while it runs starts nothing.
    static bool CurtainCleared() { return RunUntil([] { return !game::ScreenSwitchBlackout::IsShowing(); }, 2); }
    // Whether a touch started a level: the curtain runs and "Game" loads behind it.
    static bool StartsLevel() { return RunUntil([] { return Scene() == "Game"; }, 2.0f); }

    std::filesystem::path mDir;
    std::unique_ptr<HeadlessGame> mGame;
};

}  // namespace menutest
