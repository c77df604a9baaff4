// Pictures of the screens around the levels, taken in the real menu in both languages, for looking
// at; each also has to draw.
#include <filesystem>

#include "DailyVisitFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"
#include "game/data/StringMgr.h"
#include "game/tasks/TaskMgr.h"
#include "tests/unit/platform/TestSupport.h"

namespace menutest {
namespace {

class MenuShotsTest : public DailyVisitTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A fresh player on 17 December with the system speaking the language of `locale`.
    void SetUp() override {
        DailyVisitTest::SetUp();
        mLocale.emplace("LC_ALL", std::string(GetParam()));
        StaticData::StringMgr::mInitialized = false;  // read the locale again, as a new program does
        OpenGameAt(At(2026, 12, 17, 10, 0));
        ASSERT_TRUE(engine::RenderSystem::Init(engine::RenderMode::Software, 640, 960));
    }
    void TearDown() override {
        DailyVisitTest::TearDown();
        mLocale.reset();
        StaticData::StringMgr::mInitialized = false;
        StaticData::StringMgr::mLanguage = StaticData::StringMgr::ELanguage::English;
    }
    std::string Lang() const { return std::string(GetParam()).substr(0, 2); }
    void Shot(const std::string& name) const {
        const std::filesystem::path dir = std::filesystem::path(OV_BINARY_DIR) / "menu-shots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / (name + "-" + Lang() + ".png")).string();
        engine::RenderSystem::RenderFrame();
        EXPECT_TRUE(engine::RenderSystem::Screenshot(path)) << path;
    }
    static void Win(int level) {
        game::GlobalData::sCurPassedLevel = level;
        game::TaskMgr::OnEvent("LevelFinish", std::to_string(level));
        Frames(2);
    }

    std::optional<ovtest::ScopedEnv> mLocale;
};

TEST_P(MenuShotsTest, AwardTasksInviteCodeAndWheel) {
    OpenMapWithAwardPage();
    ASSERT_EQ(StaticData::StringMgr::mLanguage == StaticData::StringMgr::ELanguage::S_Chinese, Lang() == "zh");
    Shot("award-page");
    Tap("AwardPage/Panel/TakeAwardBtn");
    Frames(10);
    Shot("award-dialog");
    Tap("AwardDialog/Panel/OkBtn");
    Tap("AwardDialog/Panel/OkBtn");
    Tap("AwardPage/Panel/CloseBtn");

    for (int level : {1, 3, 6}) Win(level);
    Frames(150);  // a task menu the award page asked for has come and is closed
    if (TapTarget::Find("TaskMenu/Panel/CloseBtn")) Tap("TaskMenu/Panel/CloseBtn");
    Frames(30);
    Shot("task-button");
    Tap("TaskButtonGroup/TaskBtn");
    Frames(40);
    Shot("task-menu");
    Tap("Items/1/NextBtn");
    Tap("Items/1/InviteCodePage/CodeInput");
    engine::Input::InjectText("3141");
    Frames(5);
    Shot("invite-code");
    Tap("Items/1/NextBtn");  // not a valid code
    Frames(5);
    Shot("invite-code-refused");

    Win(5);
    Tap("Items/0/TakeAwardBtn");
    Frames(10);
    Shot("task-award");
    Tap("TaskAwardPanel/Dialog/Panel/OkBtn");
    Tap("TaskAwardPanel/Dialog/Panel/OkBtn");

    OpenMainMenu();
    ASSERT_TRUE(Wheel() && Wheel()->IsOpen());
    Wheel()->mCurRotationCount = 37;
    DragWheelUntil([] { return false; }, 0.5f);
    Shot("wheel");
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuShotsTest, ::testing::Values("en_GB.UTF-8", "zh_CN.UTF-8"));

}  // namespace
}  // namespace menutest
