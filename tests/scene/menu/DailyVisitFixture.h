#pragma once
#include <cmath>
#include <functional>

#include "MenuFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/SoundGame.h"

namespace menutest {

inline engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    return *engine::DateTime::FromCivil(y, mo, d, h, mi, 0, engine::DateTimeKind::Local);
}

// The real game visited day after day: each visit is a new run of the program (the last one quit)
// on the same player's data folder, with the device clock at the given local time (UTC+0).
class DailyVisitTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        mPlayerDir = mDir;
    }
    void TearDown() override {
        MenuTest::TearDown();
        engine::Clock::Release();
    }

    // Quits the running game (at its own time) and starts it again at `local`.
    void OpenGameAt(const engine::DateTime& local) {
        mGame.reset();
        engine::Clock::FixLocal(local, 0);
        std::filesystem::create_directories(mPlayerDir);
        mGame = std::make_unique<HeadlessGame>(mPlayerDir.string(), 7, OV_RESOURCE_DIR);
    }
    static void OpenMainMenu() {
        game::MenuMgr::sJumpToLevelPageAtStartup = false;
        engine::SceneManager::LoadScene("Menu");
        ASSERT_TRUE(RunUntil([] { return !engine::SceneManager::IsLoadPending() && InMenu("Start"); }, 10));
        ASSERT_TRUE(CurtainCleared());
    }
    // The level map as a return from a level opens it, with the day's award page left up.
    static void OpenMapWithAwardPage() {
        game::MenuMgr::sJumpToLevelPageAtStartup = true;
        engine::SceneManager::LoadScene("Menu");
        ASSERT_TRUE(RunUntil(
            [] { return !engine::SceneManager::IsLoadPending() && InMenu("Level") && !Map()->mLevelIconDic.empty(); },
            10));
        ASSERT_TRUE(CurtainCleared());
        if (game::GuideMgr::IsShowing()) game::GuideMgr::CloseGuide();
        Frames(15);  // the buttons' touch areas are made
    }

    static int ItemCount(uint16_t id) { return game::ItemMgr::mInstance ? game::ItemMgr::mInstance->GetItemCnt(id) : -1; }

    static game::SoundGame* Wheel() {
        engine::GameObject* canvas = TapTarget::Find("SoundGameCanvas");
        return canvas ? canvas->GetComponent<game::SoundGame>() : nullptr;
    }
    // Drags round the wheel clockwise, a little under a turn every quarter second, until `done` or
    // `limit` seconds have passed; the pointer is let go at the end.
    static bool DragWheelUntil(const std::function<bool()>& done, float limit) {
        engine::GameObject* wheel = TapTarget::Find("SoundGameCanvas/Root/Wheel");
        if (!wheel) return false;
        const engine::Vec2 c = TapTarget::ScreenCentre(wheel).value_or(engine::Vec2{});
        constexpr float kRadius = 45, kStepDegrees = 24;
        float angle = 0;
        auto at = [&](float deg) {
            const float r = deg * 3.14159265f / 180.0f;
            return engine::Vec2{c.x + kRadius * std::cos(r), c.y + kRadius * std::sin(r)};
        };
        engine::Vec2 p = at(angle);
        engine::Input::InjectPointerDown(p.x, p.y);
        Frames(1);
        bool ok = false;
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done()) {
                ok = true;
                break;
            }
            angle = std::fmod(angle - kStepDegrees, 360.0f);
            p = at(angle);
            engine::Input::InjectPointerMove(p.x, p.y);
            Frames(1);
        }
        engine::Input::InjectPointerUp(p.x, p.y);
        Frames(1);
        return ok || done();
    }

    // The player's data folder; a test may start another player in a folder of its own.
    std::filesystem::path mPlayerDir;
};

}  // namespace menutest
