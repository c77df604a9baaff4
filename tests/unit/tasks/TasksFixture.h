#pragma once
#include "engine/platform/Clock.h"
#include "engine/platform/Http.h"
#include "engine/platform/LocalNotifications.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemMgr.h"
#include "tests/support/WorldTest.h"

namespace taskstest {

inline engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *engine::DateTime::FromCivil(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

// A fresh player's headless world with the device clock fixed (UTC+0 unless a test says otherwise)
// and the event bus and item manager on the kept root.
class TasksTest : public ovtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::LocalNotifications::Reset();
        SetClock(At(2026, 12, 17, 10, 0, 0));
        mRoot = CreateKeptRoot();
        mRoot->AddComponent<game::EventMgr>();
        mItems = mRoot->AddComponent<game::ItemMgr>();
        Step();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Clock::Release();
        engine::Http::SetOffline(false);
        engine::LocalNotifications::Reset();
    }

    static void SetClock(const engine::DateTime& local, int utcOffsetSeconds = 0) {
        engine::Clock::FixLocal(local, utcOffsetSeconds);
    }

    engine::GameObject* mRoot = nullptr;
    game::ItemMgr* mItems = nullptr;
};

}  // namespace taskstest
