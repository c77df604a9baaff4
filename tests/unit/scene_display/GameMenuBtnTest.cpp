/*
 * Runs the fold-out menu through simulated frames and checks how high its sub-buttons stand and
 * whether they are active at chosen moments. The fixture places four objects at y -3 to 0, hands
 * them to the menu and steps one frame, so each test begins with the menu closed. The tests then
 * toggle, advance time and compare heights with the open positions or the anchor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DisplayFixture.h"
#include "game/scene/GameMenuBtn.h"

using namespace engine;
using namespace game;

namespace {

// Four sub-buttons in a column; the last, at the top, is the anchor the others fold into.
class GameMenuBtnTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        menu = GameObject::Create("GameMenuBtn")->AddComponent<GameMenuBtn>();
        for (int i = 0; i < 4; ++i) {
            GameObject* go = GameObject::Create("Sub" + std::to_string(i));
            go->transform()->SetPosition(OpenPos(i));
            btns.push_back(go);
            menu->m_SubMenuBtns.push_back(go);
        }
        Frames(1);
    }
    static Vec3 OpenPos(int i) { return {2, static_cast<float>(i) - 3, 0}; }  // anchor at y 0
    float Y(int i) const { return btns[static_cast<size_t>(i)]->transform()->position().y; }
    // Exact comparison is intended: a button that has not started moving stands on precisely 0, so
    // the smallest movement counts as having left the anchor.
    bool AtAnchor(int i) const { return Y(i) == 0.0f; }
    bool AllActive(bool active) const {
        for (GameObject* b : btns)
            if (b->activeSelf() != active) return false;
        return true;
    }
    void ExpectOpen() const {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(Y(i), OpenPos(i).y, 1e-4f) << "sub-button " << i;
    }
    GameMenuBtn* menu = nullptr;
    std::vector<GameObject*> btns;
};

}  // namespace

TEST_F(GameMenuBtnTest, OpensNearestFirstAndClosesAfterAllAreIn) {
    EXPECT_TRUE(AllActive(false)) << "hidden at start";
    EXPECT_FALSE(menu->mSubMenuVisible);
    ASSERT_EQ(menu->mSubMenuBtnInitPosList.size(), 4u);

    menu->ToggleSubmenu();
    EXPECT_TRUE(menu->mSubMenuVisible);
    EXPECT_TRUE(AllActive(true));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AtAnchor(i)) << i;
    // The third starts after 0.05 s, the second after 0.1 s, the first after 0.15 s.
    const struct {
        int frames;  // since the toggle, 1/60 s each
        bool moved[3];
    } steps[] = {{2, {false, false, false}}, {5, {false, false, true}}, {8, {false, true, true}},
                 {11, {true, true, true}}};
    int done = 0;
    for (const auto& s : steps) {
        // Frame numbers count from the toggle, so only the difference is stepped: 2, then 3 each
        // time.
        Frames(s.frames - done);
        done = s.frames;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(!AtAnchor(i), s.moved[i]) << "sub-button " << i << " at frame " << s.frames;
    }
    Seconds(0.2f);
    ExpectOpen();

    menu->ToggleSubmenu();
    EXPECT_FALSE(menu->mSubMenuVisible);
    Frames(1);
    EXPECT_GT(std::abs(Y(0) - OpenPos(0).y), 1e-3f) << "the first starts in at once (pulling back first)";
    EXPECT_NEAR(Y(2), OpenPos(2).y, 1e-4f) << "the third waits 0.1 s";
    // With the frame above this makes about 0.267 s, just short of the hide; the next 0.07 s
    // passes it.
    Seconds(0.25f);
    EXPECT_TRUE(AllActive(true));
    Seconds(0.07f);
    EXPECT_TRUE(AllActive(false)) << "all hidden 0.3 s after closing began";
}

TEST_F(GameMenuBtnTest, ToggleWhileOpeningClosesFromWhereTheButtonsAre) {
    menu->ToggleSubmenu();
    // Six frames are 0.1 s: the third button has left the anchor, the first would not start until
    // 0.15 s.
    Frames(6);
    float third = Y(2), first = Y(0);
    ASSERT_LT(third, 0.0f);
    ASSERT_EQ(first, 0.0f);
    menu->ToggleSubmenu();
    Frames(3);
    EXPECT_NEAR(Y(2), third, 1e-4f) << "the opening move no longer runs; the closing one waits its turn";
    EXPECT_EQ(Y(0), 0.0f) << "the first never springs out";
    Seconds(0.3f);
    EXPECT_TRUE(AllActive(false));
}

TEST_F(GameMenuBtnTest, ToggleWhileClosingCancelsTheHideAndSpringsOutAgain) {
    menu->ToggleSubmenu();
    Seconds(0.4f);
    menu->ToggleSubmenu();
    // The hide is now due in another 0.2 s, and the 0.5 s wait below runs well past that moment.
    Seconds(0.1f);
    menu->ToggleSubmenu();
    EXPECT_TRUE(menu->mSubMenuVisible);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AtAnchor(i)) << "back on the anchor: " << i;
    Seconds(0.5f);
    EXPECT_TRUE(AllActive(true)) << "the pending hide was cancelled";
    ExpectOpen();
}
