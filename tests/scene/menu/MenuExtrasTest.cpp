/*
 * Drives the main menu's side panels and one of its switches through the headless game. Panels are
 * looked up below FrontCanvas, worked by injected touches and keys, and then judged by their
 * active state or scroll position. Each check comes after some stepped frames, because the menu
 * reacts while the engine steps.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/levelmap/ScrollControl.h"
#include "game/services/RateMgr.h"
#include "game/ui/SettingSwitch.h"
#include "engine/ui/Image.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/ReplayRecorder.h"

using namespace engine;
using namespace menutest;

namespace {

// The search goes down from the canvas, so a panel that is switched off is still found and its
// activeSelf can be read.
GameObject* FrontChild(const char* path) {
    GameObject* front = GameObject::Find("FrontCanvas");
    Transform* t = front ? front->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// A missing dialog is recorded as a failure and also returns false, so a visit expected to show
// nothing cannot pass merely because RateUI is absent.
bool VisitShowsRating() {
    SceneManager::LoadScene("Menu");
    MenuTest::Seconds(1.0f);
    GameObject* dialog = FrontChild("RateUI");
    EXPECT_NE(dialog, nullptr);
    return dialog && dialog->activeSelf();
}

}  // namespace

TEST_F(MenuTest, RatingDialogComesOnTheThirdMenuVisitAndLaterDismissesIt) {
    // The count is static and may hold visits from earlier tests in this process; from zero, the
    // third load below is the third visit.
    game::RateMgr::mMenuSceneEnterCount = 0;
    EXPECT_FALSE(VisitShowsRating());
    EXPECT_FALSE(VisitShowsRating());
    ASSERT_TRUE(VisitShowsRating());
    Tap("RateUI/Window/NoBtn");
    Seconds(0.2f);
    EXPECT_FALSE(FrontChild("RateUI")->activeSelf());
    EXPECT_FALSE(VisitShowsRating());
}

TEST_F(MenuTest, MainMenuRulesAndCreditsScrollUnderTheFinger) {
    SceneManager::LoadScene("Menu");
    ASSERT_TRUE(RunUntil([] { return InMenu("Start"); }, 3));
    Seconds(0.5f);
    Tap("HelpBtn");
    Seconds(0.2f);
    GameObject* panel = FrontChild("HowToPlayPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeSelf());
    Transform* content = panel->transform()->Find("Window/View/ScrollSpace/Content");
    ASSERT_NE(content, nullptr);
    auto* scroll = panel->transform()->Find("Window/View")->gameObject()->GetComponent<game::ScrollControl>();
    EXPECT_GT(scroll->maxScrollDistance, 0.0f) << "the rules and credits are longer than the view";

    // An upward drag over the text shows what lies below; it glides, and never past the end.
    Vec2 centre = ScreenPointOf("HowToPlayPanel/Window/View");
    Drag(centre, {centre.x, centre.y + 200}, 10);
    EXPECT_GT(content->localPosition().y, 1.0f);
    Seconds(3.0f);
    // Four drags of 300 pixels push well against the end; the wait after them lets the content
    // settle before its position is compared.
    for (int i = 0; i < 4; ++i) Drag(centre, {centre.x, centre.y + 300}, 6);
    Seconds(3.0f);
    EXPECT_NEAR(content->localPosition().y, scroll->maxScrollDistance, 1e-3f) << "sprung back to the end";
    Tap("HowToPlayPanel/Window/CloseBtn");
    Seconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());

    // With the rules open the back key closes them and the game goes on.
    Tap("HelpBtn");
    Seconds(0.2f);
    ASSERT_TRUE(panel->activeSelf());
    Input::InjectKey(KeyCode::Escape, true);
    Frames(1);
    Input::InjectKey(KeyCode::Escape, false);
    Seconds(0.5f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(InMenu("Start"));
    EXPECT_FALSE(Engine::IsQuitting());
}

TEST_F(MenuTest, TheReplaySwitchIsStoredAndShowsItsState) {
    SceneRegistry::Start();
    ASSERT_TRUE(RunUntil([] { return InMenu("Start") && !game::ScreenSwitchBlackout::IsShowing(); }, 10));
    auto image = [] { return TapTarget::Find("ReplaysBtn")->GetComponent<engine::Image>()->sprite(); };
    auto sw = [] { return TapTarget::Find("ReplaysBtn")->GetComponent<game::SettingSwitch>(); };
    ASSERT_FALSE(ReplayRecorder::KeepReplays()) << "off for a new player";
    EXPECT_EQ(image(), sw()->m_ImageOff);
    Tap("ReplaysBtn");
    EXPECT_TRUE(ReplayRecorder::KeepReplays());
    EXPECT_EQ(image(), sw()->m_ImageOn);

    // The first game must be gone before the second is built: assigning alone would construct the
    // new one while the old still lived. The shared mDir links the two runs.
    mGame.reset();
    game::GlobalData::ResetToDefaults();
    mGame = std::make_unique<HeadlessGame>(mDir.string(), 7, OV_RESOURCE_DIR);
    EXPECT_TRUE(ReplayRecorder::KeepReplays()) << "a new run keeps the choice";
}
