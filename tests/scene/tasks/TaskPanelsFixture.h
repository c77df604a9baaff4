#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/tasks/TaskMgr.h"
#include "game/ui/SpriteButton.h"
#include "tests/unit/tasks/TasksFixture.h"

namespace taskpanels {

using taskstest::At;

// The tasks' world with the packaged tables and art, the task manager beside the items and an
// overlay canvas for the panels; the player's own invite code is 123456.
class TaskPanelsTest : public taskstest::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        engine::Screen::SetSize(640, 960);
        game::GlobalData::sSerialNumber = "123456";
        game::SpriteButton::curHotControlState = 0;
        ASSERT_TRUE(StaticData::StaticDataMgr::mInstance().LoadData());
        mItems->m_ItemSprites = game::ItemMgr::DefaultItemSprites();
        mTasks = mRoot->AddComponent<game::TaskMgr>();
        if (!engine::EventSystem::current()) engine::UI::CreateEventSystem();
        mCanvas = engine::UI::CreateCanvas("MenuCanvas")->transform();
        StepSeconds(0.2f);
    }
    void TearDown() override {
        TasksTest::TearDown();
        engine::RenderSystem::Shutdown();
        game::SpriteButton::curHotControlState = 0;
    }

    // A picture of the screen as it is now, kept in the build tree.
    static std::string Shot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(OV_BINARY_DIR) / "task-panels";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::RenderSystem::Screenshot(path)) << path;
        return path;
    }

    game::TaskMgr* mTasks = nullptr;
    engine::Transform* mCanvas = nullptr;
};

}  // namespace taskpanels
