/*
 * Checks a state machine whose states are components on the children of its own object, named
 * after those children. A requested change runs in the next frame: the old state is exited and
 * disabled, then the new one is enabled and entered. TraceState writes these calls to gTrace,
 * which the tests compare with the expected order. Tests that need a running machine first run two
 * frames, one for its start and one for the change to Ready.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/EventMgr.h"
#include "game/flow/LogicStateMachine.h"

using namespace engine;
using namespace game;

namespace {

// Shared by all TraceState objects, so calls on different states appear in the order they
// happened. It outlives a test, which is why SetUp clears it.
std::vector<std::string> gTrace;

class TraceState : public LogicStateBase {
public:
    void OnEnable() override { gTrace.push_back(gameObject()->name() + ".enable"); }
    void OnDisable() override { gTrace.push_back(gameObject()->name() + ".disable"); }
    void OnStateEnter(const std::string& p) override { gTrace.push_back(gameObject()->name() + ".enter(" + p + ")"); }
    void OnStateExit(const std::string& p) override { gTrace.push_back(gameObject()->name() + ".exit(" + p + ")"); }
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Init({.headless = true});
        gTrace.clear();
        GameObject* root = GameObject::Create("Logic");
        for (const char* name : {"Ready", "Game", "Result"})
            GameObject::Create(name, root->transform())->AddComponent<TraceState>();
        GameObject::Create("Decoration", root->transform());
        // The start-up name has to be set before the first frame, because Start requests the
        // change to it there.
        machine = root->AddComponent<LogicStateMachine>();
        machine->mStartupStateName = "Ready";
    }
    void TearDown() override { Engine::Shutdown(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1 / 60.f);
    }
    // Gives a placeholder when there is no current state, so a comparison fails with readable text
    // instead of following a null pointer.
    std::string Current() { return machine->CurState() ? machine->CurState()->mStateName : "<none>"; }
    LogicStateMachine* machine = nullptr;
};

}  // namespace

TEST_F(StateMachineTest, StartupEntersTheStartupStateAFrameLater) {
    Frames(1);  // Start runs and requests the change
    EXPECT_EQ(Current(), "<none>");
    // Game was created in SetUp, so finding nothing here means that the machine has switched it
    // off.
    EXPECT_FALSE(GameObject::Find("Logic/Game"));
    Frames(1);
    EXPECT_EQ(Current(), "Ready");
    EXPECT_TRUE(GameObject::Find("Logic/Decoration")) << "children without a state stay as they are";
}

TEST_F(StateMachineTest, ChangeRunsExitDisableEnableEnterInOrder) {
    Frames(2);
    // Drops the calls made during start-up, so the comparison below covers this one change.
    gTrace.clear();
    LogCapture cap;
    machine->ChangeState("Game", "UseSpinToContinue");
    EXPECT_EQ(Current(), "Ready");
    Frames(1);
    // The parameter reaches the enter call of the new state; the exit call of the old one gets an
    // empty string.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Ready.exit()", "Ready.disable", "Game.enable",
                                                "Game.enter(UseSpinToContinue)"}));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Logic:ChangeState to Game"));
}

TEST_F(StateMachineTest, RequestingTheCurrentStateDoesNothing) {
    Frames(2);
    gTrace.clear();
    LogCapture cap;
    machine->ChangeState("Ready");
    // Gives a wrongly queued change time to run. The log must stay empty as well, so not even the
    // change message may be written.
    Frames(2);
    EXPECT_TRUE(gTrace.empty());
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(StateMachineTest, UnknownStateIsLoggedOneFrameLaterAndCurrentStays) {
    Frames(2);
    LogCapture cap;
    // The name is looked up when the queued change runs, not when it is requested, so the error
    // can't appear before the next frame.
    machine->ChangeState("Nope");
    EXPECT_FALSE(cap.Contains("ChangeState:No state with name Nope"));
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "ChangeState:No state with name Nope"));
    EXPECT_EQ(Current(), "Ready");
}

TEST_F(StateMachineTest, TwoRequestsInOneFrameRunInOrderAndTheLastWins) {
    Frames(2);
    // The second request does not replace the first. Both run in the same frame, so Game is
    // entered even though Result is the current state at the end.
    machine->ChangeState("Game");
    machine->ChangeState("Result");
    Frames(1);
    EXPECT_EQ(Current(), "Result");
    EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "Game.enter()"), gTrace.end());
}

TEST_F(StateMachineTest, AddAndRemoveRules) {
    Frames(2);
    LogCapture cap;
    GameObject* extra = GameObject::Create("Extra");
    auto* dup = extra->AddComponent<TraceState>();
    dup->mStateName = "Game";
    machine->AddState(dup);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "State with name Game already exist"));
    // The object is called X, but the state's own mStateName is still empty. AddState does not
    // fall back on the object's name and refuses the state.
    auto* unnamed = GameObject::Create("X")->AddComponent<TraceState>();
    machine->AddState(unnamed);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "State must have a name!"));
    // Ready is the current state after two frames, so it can't be removed, while the inactive
    // Result can.
    machine->RemoveState("Ready");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Can't remove current state [Ready] from state machine"));
    EXPECT_NE(machine->GetState("Ready"), nullptr);
    machine->RemoveState("Result");
    EXPECT_EQ(machine->GetState("Result"), nullptr);
}

TEST_F(StateMachineTest, EmptyStartupNameLeavesNoCurrentState) {
    // Discards the machine built in SetUp, which has a start-up state. The fixture's `machine`
    // must not be used after this, so the test works with `m`.
    Engine::Shutdown();
    Engine::Init({.headless = true});
    GameObject* root = GameObject::Create("Logic2");
    GameObject::Create("Only", root->transform())->AddComponent<TraceState>();
    auto* m = root->AddComponent<LogicStateMachine>();
    LogCapture cap;
    Frames(3);
    // Start-up requests a change even without a name, and the lookup fails as it does for an
    // unknown state, so the message ends where the name would be.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "ChangeState:No state with name "));
    EXPECT_EQ(m->CurState(), nullptr);
}

TEST_F(StateMachineTest, HandlersRegisteredOnEnableHearEventsFiredFromEnter) {
    struct Listening : LogicStateBase {
        int heard = 0;
        // Enabling comes before entering, so this handler is registered by the time OnStateEnter
        // fires "Ping". In the reverse order `heard` would stay at 0.
        void OnEnable() override { EventMgr::AddEventHandler("Ping", EventHandler::Make(this, &Listening::OnPing)); }
        void OnDisable() override { EventMgr::RemoveEventHandler("Ping", EventHandler::Make(this, &Listening::OnPing)); }
        void OnPing(const EventParam&) { ++heard; }
        void OnStateEnter(const std::string&) override { EventMgr::FireEvent("Ping"); }
    };
    // Added before the first frame, so the machine finds it at its start together with the
    // children from SetUp.
    auto* l = GameObject::Create("Listen", machine->transform())->AddComponent<Listening>();
    Frames(2);
    machine->ChangeState("Listen");
    Frames(1);
    EXPECT_EQ(l->heard, 1);
}
