/*
 * Drives the task menu, the award page and the sound wheel to chosen moments and saves a picture
 * of each, once per language. The fixture's SetUp builds the world and canvas, then starts the
 * software renderer and sets the language; each test builds its panel, steps frames until it has
 * settled and calls Shot. Nothing compares the pictures: a test fails only if the set-up or the
 * saving of a picture fails, or if the code crashes on the way.
 */
#include <string>

#include "TaskPanelsFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"
#include "game/tasks/AwardMgr.h"
#include "game/tasks/SoundGame.h"
#include "game/tasks/TaskButtonGroup.h"
#include "game/tasks/TaskInfoPanel.h"
#include "scenes/menu/TaskCanvasBuilder.h"

namespace {

using scenes::TaskCanvasBuilder;

// Pictures of the task screens in both languages, for looking at; each also has to draw.
class TaskPanelShotsTest : public taskpanels::TaskPanelsTest,
                           public ::testing::WithParamInterface<StaticData::StringMgr::ELanguage> {
protected:
    // The base set-up comes first because it creates mCanvas, which the backdrop needs. The
    // renderer gets the same 640 by 960 as the screen size set there, and the base TearDown shuts
    // it down.
    void SetUp() override {
        TaskPanelsTest::SetUp();
        ASSERT_TRUE(engine::RenderSystem::Init(engine::RenderMode::Software, 640, 960));
        StaticData::StringMgr::mLanguage = GetParam();
        // A backdrop so the dimmed windows read as they do on the menu.
        engine::Image* bg = engine::UI::CreateImage("Backdrop", mCanvas, nullptr, engine::Color::FromBytes(20, 70, 120));
        engine::RectTransform::Of(bg->gameObject())->Stretch();
    }
    // Ends every picture's name, so the second language doesn't overwrite the files of the first.
    std::string Lang() const { return GetParam() == StaticData::StringMgr::ELanguage::English ? "en" : "zh"; }
};

// Finishing level 3 brings the invite task. Only that entry is turned to its next page, and a step
// follows before the input field is looked up there. The single digit shows a code that is still
// being typed.
TEST_P(TaskPanelShotsTest, TaskMenuAndInvitePage) {
    game::GlobalData::sCurPassedLevel = 2;
    auto* group = TaskCanvasBuilder::BuildTaskButtonGroup(mCanvas, {250, -380});
    game::TaskMgr::OnEvent("LevelFinish", "1");
    game::TaskMgr::OnEvent("LevelFinish", "3");
    Step();
    group->OnTaskBtn();
    StepSeconds(1);
    Shot("task-menu-" + Lang());
    for (auto* entry : group->m_ItemRootTrans->gameObject()->GetComponentsInChildren<game::TaskInfoPanel>())
        if (entry->mSingleTask == "Task_InviteFriend") entry->OnNextBtn();
    Step();
    if (auto* field = group->gameObject()->GetComponentInChildren<engine::InputField>()) field->SetText("4");
    Step();
    Shot("invite-code-" + Lang());
}

TEST_P(TaskPanelShotsTest, AwardPage) {
    TaskCanvasBuilder::BuildAwardPage(mCanvas);
    StepSeconds(0.5f);
    Shot("award-page-" + Lang());
    auto* award = mCanvas->gameObject()->GetComponentInChildren<game::AwardMgr>();
    award->OnTakeAwardBtn();
    Step();
    Shot("award-dialog-" + Lang());
}

TEST_P(TaskPanelShotsTest, WheelMidTurn) {
    auto* wheel = TaskCanvasBuilder::BuildSoundGame(mCanvas, {-170, 250});
    wheel->gameObject()->SetActive(true);
    Step();
    // Set after the activation and its first step, so that nothing done at start-up can replace
    // it.
    wheel->mCurRotationCount = 37;
    for (int i = 0; i < 200; ++i) {
        wheel->UpdateSoundInput();
        Step();
    }
    // Brings the display up to date with the count before the picture is taken.
    wheel->UpdateProgressDisplay();
    Shot("wheel-" + Lang());
}

// Three tests with two languages make six runs and ten pictures.
INSTANTIATE_TEST_SUITE_P(Languages, TaskPanelShotsTest,
                         ::testing::Values(StaticData::StringMgr::ELanguage::English,
                                           StaticData::StringMgr::ELanguage::S_Chinese));

}  // namespace
