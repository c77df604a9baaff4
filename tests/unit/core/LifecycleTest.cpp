/*
 * Checks the order and timing of component callbacks, object destruction, lookup by name and scene
 * loading by stepping the engine frame by frame. Recorder components append "id.Callback" to the
 * global gCalls, and most tests compare that list before and after Frames. An entry that shows up
 * without a Frames call was written inside the engine call itself; the others waited for a step.
 * The fixture starts the engine before clearing gCalls, and the resource test at the end runs
 * without that fixture.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Kept outside Recorder because OnDestroy writes here while its component is going away, and the
// tests read the entry afterwards.
std::vector<std::string> gCalls;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id = "r") : mId(std::move(id)) {}
    void Awake() override { gCalls.push_back(mId + ".Awake"); }
    void OnEnable() override { gCalls.push_back(mId + ".OnEnable"); }
    void Start() override { gCalls.push_back(mId + ".Start"); }
    void Update() override { gCalls.push_back(mId + ".Update"); }
    void LateUpdate() override { gCalls.push_back(mId + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(mId + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(mId + ".OnDestroy"); }
    std::string mId;
};

class LifecycleTest : public CoreTest {
protected:
    // Clearing comes last, so entries left by an earlier test's shutdown or by this start cannot
    // leak into the exact list comparisons.
    void SetUp() override {
        CoreTest::SetUp();
        gCalls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, OrderOnActiveObject) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    gCalls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(gCalls.empty()) << "destroy waits for the end of the frame";
    // The frame still runs Update and LateUpdate on the doomed object, then OnDisable and
    // OnDestroy, so a component may see one more update after Destroy was called.
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->SetActive(false);
    // The child is active itself but its parent is not, so even Awake is held back. Activating the
    // parent later runs Awake and OnEnable at once, without a frame.
    child->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable"}));
    gCalls.clear();
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabledOrUpdated) {
    GameObject* go = GameObject::Create("a");
    // On an active object AddComponent would run Awake and OnEnable at once, before
    // SetEnabled(false) could take hold.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, PtrReadsNullAfterDestroyTakesEffect) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", go->transform());
    auto* r = child->AddComponent<Recorder>();
    Ptr<GameObject> pGo(go);
    Ptr<Recorder> pR(r);
    Object::Destroy(go);
    EXPECT_TRUE(pGo);
    EXPECT_TRUE(pR);
    Frames(1);
    EXPECT_FALSE(pGo);
    EXPECT_FALSE(pR) << "children go with their parent";
    EXPECT_EQ(pR.get(), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Ptr<GameObject> go(GameObject::Create("a"));
    Object::Destroy(go.get(), 0.5f);
    Frames(20);  // 0.33 s
    EXPECT_TRUE(go);
    // By now 35 steps of 1/60 s have passed, about 0.58 s, which is beyond the 0.5 s delay.
    Frames(15);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Object::Destroy(r);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, FailureInUpdateIsLoggedAndOthersRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture cap;
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    // Two frames show that a throwing Update neither ends the current frame nor keeps the next
    // from running: Recorder still counts 2.
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, FindByNamePathAndTag) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    b->SetTag("Player");
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    // The path starts below the searched transform, so root's own name is left out, unlike in
    // Root/A/B above.
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform()) << "transform search includes inactive";
    // The object itself is counted: Root, A and B give 3. Without inactive ones only Root is left,
    // since B goes inactive with A.
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(false).size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadKeepsDontDestroyOnLoadObjects) {
    std::vector<std::string> events;
    SceneManager::RegisterScene("One", [] { GameObject::Create("InOne")->AddComponent<Recorder>("one"); });
    SceneManager::RegisterScene("Two", [] { GameObject::Create("InTwo"); });
    SceneManager::AddActiveSceneChangedListener(
        [&](const std::string& from, const std::string& to) { events.push_back("changed:" + from + ">" + to); });
    SceneManager::AddSceneLoadedListener([&](const std::string& s) { events.push_back("loaded:" + s); });
    SceneManager::LoadScene("One");
    EXPECT_EQ(GameObject::Find("InOne"), nullptr) << "the load waits for the next frame";
    Frames(1);
    GameObject* keep = GameObject::Create("Keep");
    // Only keep is marked below, so this child survives the load solely through its parent.
    GameObject::Create("KeepChild", keep->transform());
    Object::DontDestroyOnLoad(keep);
    Ptr<GameObject> inOne(GameObject::Find("InOne"));
    ASSERT_TRUE(inOne);
    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_FALSE(inOne);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_NE(GameObject::Find("KeepChild"), nullptr);
    EXPECT_NE(GameObject::Find("InTwo"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(events, (std::vector<std::string>{"changed:>One", "loaded:One", "changed:One>Two", "loaded:Two"}));
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "one.OnDestroy"), gCalls.end());
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
    LogCapture cap;
    SceneManager::LoadScene("Nowhere");
    // No frame has run: the name is checked in LoadScene itself, so no load is left pending.
    EXPECT_FALSE(SceneManager::IsLoadPending());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Nowhere"));
}

TEST(ResourcesTest, OverridesComeFirstAndPathsStayInsideTheRoot) {
    // With no such folder, a successful load can only come from an override.
    Resources::SetRoot("/nonexistent-root");
    EXPECT_FALSE(Resources::LoadText("Map/7"));
    // Stored with a backslash and read with a forward slash, so both spellings must reach the same
    // entry.
    Resources::SetBytesOverride("Map\\7", {'{', '}'});
    EXPECT_EQ(Resources::LoadText("Map/7"), std::string("{}"));
    Resources::ClearBytesOverrides();
    EXPECT_FALSE(Resources::LoadText("Map/7"));
    LogCapture cap;
    EXPECT_FALSE(Resources::Resolve("../etc/passwd", {""}));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "outside the resource root"));
}
