#include "MenuFixture.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Http.h"
#include "game/tasks/AwardMgr.h"

namespace menutest {
namespace {

// The award page on the level map.
game::AwardMgr* AwardPage() {
    engine::GameObject* page = TapTarget::Find("AwardPage");
    return page ? page->GetComponent<game::AwardMgr>() : nullptr;
}

TEST_F(MenuTest, TheLevelMapShowsTheDailyAwardPage) {
    game::MenuMgr::sJumpToLevelPageAtStartup = true;
    engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(RunUntil([] { return InMenu("Level") && Map() && !Map()->mLevelIconDic.empty(); }, 2));
    game::AwardMgr* award = AwardPage();
    ASSERT_NE(award, nullptr) << "the page is up on the map";
    EXPECT_FALSE(award->TakenToday());
}

}  // namespace
}  // namespace menutest
