/*
 * Plays menu visits against a real preferences store in a temporary directory and checks when the
 * rating dialog appears and what its answers leave behind. A visit builds a dialog and a manager,
 * steps past the delay, may answer, and removes both again. What carries over between visits is
 * the static visit counter and the store, and a new run resets the first and reopens the second.
 * Two further tests check how the store page address is built and how objects are kept or switched
 * off by platform.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/VersionInfo.h"
#include "game/services/EnableForPlatform.h"
#include "game/services/RateMgr.h"

using namespace engine;
using namespace game;

namespace {

// Menu visits over several runs of the game: a run starts with a fresh counter and the store reopened
// from disk.
class RateMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({.headless = true});
        // The process id and the test name keep runs in parallel from sharing a store.
        dir = std::filesystem::temp_directory_path() /
              ("ov-rate-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        NewRun();
        // Replaces the launcher so that no browser opens; the address is the last argument, and
        // returning true reports success.
        OpenUrl::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        OpenUrl::SetLauncher({});
        Engine::Shutdown();
        // The store is closed before its directory is deleted below.
        PlayerPrefs::Close();
        RateMgr::mMenuSceneEnterCount = 0;
        std::filesystem::remove_all(dir);
    }
    void NewRun() {
        RateMgr::mMenuSceneEnterCount = 0;
        PlayerPrefs::Open(dir / "prefs.sqlite");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60.0f);
    }
    // One visit to the menu: the dialog starts shown, as the scene is built; true when the manager
    // shows it about 0.3 s into the visit. `answer` then clicks yes (1) or no (0) on it.
    bool Visit(int answer = -1) {
        GameObject* dialog = GameObject::Create("RateUI");
        GameObject* go = GameObject::Create("RateMgr");
        auto* mgr = go->AddComponent<RateMgr>();
        mgr->m_RateUI = dialog;
        Frames(1);
        EXPECT_FALSE(dialog->activeSelf()) << "hidden at once";
        // With the frame above this makes 24 frames, 0.4 s, which leaves a margin over the 0.3 s
        // delay.
        Frames(23);
        bool shown = dialog->activeSelf();
        if (shown && answer == 1) mgr->OnYesBtn();
        if (shown && answer == 0) mgr->OnNoBtn();
        // Either answer must close the dialog at once. The default of -1 leaves it open and goes
        // on to the next visit.
        if (shown && answer >= 0) {
            EXPECT_FALSE(dialog->activeSelf());
        }
        Object::Destroy(go);
        Object::Destroy(dialog);
        Frames(1);
        return shown;
    }
    std::vector<bool> Visits(int n) {
        std::vector<bool> shown;
        for (int i = 0; i < n; ++i) shown.push_back(Visit());
        return shown;
    }
    std::filesystem::path dir;
    std::vector<std::string> opened;
};

// The dialog appears when the count is exactly three, not from three on: visits four and five stay
// quiet even though nobody answered.
const std::vector<bool> kOnlyThird = {false, false, true, false, false};

}  // namespace

TEST_F(RateMgrTest, AsksOnTheThirdMenuVisitOfEachRunUntilRated) {
    EXPECT_EQ(Visits(5), kOnlyThird);

    // "No" stores nothing: the next run asks again on its third visit.
    NewRun();
    // The answer is ignored on these two visits, because a button is pressed only when the dialog
    // is shown.
    EXPECT_FALSE(Visit(0));
    EXPECT_FALSE(Visit(0));
    EXPECT_TRUE(Visit(0));
    EXPECT_FALSE(PlayerPrefs::GetBool("IsRated", false));
    EXPECT_TRUE(opened.empty());
    NewRun();
    EXPECT_EQ(Visits(5), kOnlyThird);

    // "Yes" opens the store page and is never asked again, in this run or a later one.
    NewRun();
    Visit();
    Visit();
    EXPECT_TRUE(Visit(1));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.tinplayworks.orbvortex");
    NewRun();
    // Read after the store was reopened, so the value comes from disk and not from memory.
    EXPECT_TRUE(PlayerPrefs::GetBool("IsRated", false)) << "stored and flushed";
    EXPECT_EQ(Visits(5), std::vector<bool>(5, false));
    EXPECT_EQ(RateMgr::mMenuSceneEnterCount, 0) << "a rated player's visits are not counted";
}

// The setting supplies just the host part of the address. A value containing a path, a query or a
// space is refused with an error and the default host is used, while an empty value counts as not
// set and logs nothing.
TEST_F(RateMgrTest, StoreHostIsASettingAndOnlyAPlainHostIsTaken) {
    struct Case {
        const char* setting;
        const char* host;
        bool logged;
    };
    const Case cases[] = {
        {"store.example.test", "store.example.test", false},
        {"", "play.google.com", false},
        {"evil.test/phish?id=x", "play.google.com", true},
        {"a b", "play.google.com", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ::setenv("ORBVORTEX_STORE_HOST", c.setting, 1);
        // A new capture for each case keeps an error from one row out of the next.
        LogCapture cap;
        EXPECT_EQ(RateMgr::StorePageUrl(),
                  std::string("https://") + c.host + "/store/apps/details?id=com.tinplayworks.orbvortex");
        EXPECT_EQ(cap.Contains(LogLevel::Error, "VersionInfo: bad store host setting"), c.logged);
    }
    ::unsetenv("ORBVORTEX_STORE_HOST");
}

TEST_F(RateMgrTest, EnableForPlatformKeepsObjectsOnlyOnListedPlatforms) {
    // Picks a platform that is certainly not the current one, so the test holds wherever it runs.
    const PlatformId other = CurrentPlatform() == PlatformId::Android ? PlatformId::IPhone : PlatformId::Android;
    struct Case {
        const char* name;
        std::vector<PlatformId> platforms;
        bool kept;
    };
    const Case cases[] = {
        {"empty list", {}, false},
        {"this platform listed", {other, CurrentPlatform()}, true},
        {"only others", {other}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("PhoneOnly");
        auto* e = go->AddComponent<EnableForPlatform>();
        // The list is filled in after the component is added, so the decision is checked only
        // after a frame. An empty list matches no platform and switches the object off.
        e->mEnablePlatforms = c.platforms;
        Frames(1);
        EXPECT_EQ(go->activeSelf(), c.kept);
        EXPECT_EQ(e->IsEnabled(), c.kept);
        // No frame is stepped here: the component has to check again as it is enabled and switch
        // the object straight back off.
        go->SetActive(true);  // switched on again later
        EXPECT_EQ(go->activeSelf(), c.kept);
        Object::Destroy(go);
        Frames(1);
    }
}
