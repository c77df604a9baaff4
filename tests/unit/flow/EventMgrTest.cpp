/*
 * Exercises an event bus that calls the handlers registered under a name, in the order they were
 * added, when that name is fired. A handler is identified by its owner and member function
 * together, so it can be removed by building an equal one again. Listener notes its calls as
 * strings, which the tests compare with the expected sequence. Firing creates the bus on demand,
 * but FireEventFromMessage is called through mInstance, so those tests create the bus first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/EventMgr.h"

using namespace engine;
using game::EventHandler;
using game::EventMgr;
using game::EventParam;

namespace {

struct Listener {
    std::vector<std::string> got;
    // A call without a parameter is noted as "A:", the same as one with an empty string. The
    // parameter has to hold a std::string: any_cast throws on other types, a plain string literal
    // included.
    void OnA(const EventParam& p) { got.push_back("A:" + (p.has_value() ? std::any_cast<std::string>(p) : "")); }
    void OnB(const EventParam&) { got.push_back("B"); }
    void RemoveSelf(const EventParam&) {
        got.push_back("remove");
        EventMgr::RemoveEventHandler("E", EventHandler::Make(this, &Listener::RemoveSelf));
    }
    void Thrower(const EventParam&) { throw std::runtime_error("handler failed"); }
};

class EventMgrTest : public ::testing::Test {
protected:
    // A fresh engine for each test matters to RemoveWithoutBusDoesNotCreateIt, which expects no
    // bus to be left from an earlier test.
    void SetUp() override { Engine::Init({.headless = true}); }
    void TearDown() override { Engine::Shutdown(); }
};

}  // namespace

TEST_F(EventMgrTest, SameOwnerAndMemberIsOneHandler) {
    Listener l;
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::OnA));
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::OnA));
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::OnB));
    EventMgr::FireEvent("E", std::string("x"));
    // A single "A:x" shows that the second, equal registration added nothing.
    EXPECT_EQ(l.got, (std::vector<std::string>{"A:x", "B"}));
    EventMgr::RemoveEventHandler("E", EventHandler::Make(&l, &Listener::OnA));
    EXPECT_EQ(EventMgr::HandlerCount("E"), 1u);
    EventMgr::RemoveEventHandler("E", EventHandler::Make(&l, &Listener::OnB));
    EXPECT_FALSE(EventMgr::HasEntry("E")) << "the last removal drops the name's entry";
}

TEST_F(EventMgrTest, DistinctOwnersAreDistinctHandlers) {
    Listener a, b;
    EventMgr::AddEventHandler("E", EventHandler::Make(&a, &Listener::OnB));
    EventMgr::AddEventHandler("E", EventHandler::Make(&b, &Listener::OnB));
    EventMgr::FireEvent("E");
    EXPECT_EQ(a.got.size(), 1u);
    EXPECT_EQ(b.got.size(), 1u);
}

TEST_F(EventMgrTest, RemoveWithoutBusDoesNotCreateIt) {
    Listener l;
    EventMgr::RemoveEventHandler("E", EventHandler::Make(&l, &Listener::OnA));
    EXPECT_EQ(EventMgr::mInstance, nullptr);
    EventMgr::FireEvent("Nobody");
    EXPECT_NE(EventMgr::mInstance, nullptr) << "firing creates the bus";
    EXPECT_NE(GameObject::Find("EventMgr"), nullptr);
}

TEST_F(EventMgrTest, HandlerRemovingItselfSkipsTheNextOneInThatFiring) {
    Listener l;
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::RemoveSelf));
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::OnB));
    // The first handler leaves the list while the list is being walked, and OnB, the next in line,
    // misses this firing. The test fixes that behaviour: firing over a copy of the list would call
    // OnB at once and fail here.
    EventMgr::FireEvent("E");
    EXPECT_EQ(l.got, (std::vector<std::string>{"remove"}));
    EventMgr::FireEvent("E");
    EXPECT_EQ(l.got, (std::vector<std::string>{"remove", "B"}));
}

TEST_F(EventMgrTest, FireEventFromMessage) {
    Listener l;
    EventMgr::AddEventHandler("IsInEurope", EventHandler::Make(&l, &Listener::OnA));
    EventMgr::CreateInstance();
    struct Case {
        std::string msg;
        std::vector<std::string> expect;
        bool error;
    };
    // The text before "&&" is the event name and the text after it the parameter, which may be
    // empty and ends at a further "&": "a&b" arrives as "a". Without "&&" nothing is fired and an
    // error is logged.
    for (const Case& c : {Case{"IsInEurope&&yes", {"A:yes"}, false}, Case{"IsInEurope&&", {"A:"}, false},
                          Case{"IsInEurope", {}, true}, Case{"IsInEurope&&a&b", {"A:a"}, false}}) {
        // The listener serves all four cases, so its notes are cleared; the new capture likewise
        // keeps one case's errors out of the next.
        l.got.clear();
        LogCapture cap;
        EventMgr::mInstance->FireEventFromMessage(c.msg);
        EXPECT_EQ(l.got, c.expect) << c.msg;
        EXPECT_TRUE(cap.Contains(LogLevel::Info, "!!!!!!!!!!!!!EventMgr.FireEventFromMessage:" + c.msg));
        EXPECT_EQ(cap.Count(LogLevel::Error) > 0, c.error) << c.msg;
    }
}

TEST_F(EventMgrTest, FailingHandlerInMessageIsCaught) {
    Listener l;
    EventMgr::AddEventHandler("E", EventHandler::Make(&l, &Listener::Thrower));
    EventMgr::CreateInstance();
    LogCapture cap;
    EventMgr::mInstance->FireEventFromMessage("E&&v");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "handler failed"));
}

TEST_F(EventMgrTest, DelayActionWaitsGameTimeAndBusSurvivesSceneLoads) {
    int calls = 0;
    EventMgr::DelayAction([&] { ++calls; }, 0.5f);
    // 29 steps of 1/60 s make about 0.483 s, short of the delay. Two more make about 0.517 s, so
    // the test does not depend on whether step 30 already counts as half a second.
    for (int i = 0; i < 29; ++i) Engine::Step(1 / 60.f);
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 2; ++i) Engine::Step(1 / 60.f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(EventMgr::mInstance->gameObject()->dontDestroyOnLoad());
}
