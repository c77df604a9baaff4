/*
 * Checks a component that hides its object unless the "IsInEurope" event says yes or true. Events
 * are fired by hand at a headless engine, and the object's own active flag shows the result.
 * Hiding is final, which is why the second half needs a new object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/EventMgr.h"
#include "game/services/ShowOnlyForEuropeUser.h"

namespace {

class EuropeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Init({.headless = true}); }
    void TearDown() override { engine::Engine::Shutdown(); }
};

TEST_F(EuropeTest, ShownForYesOrTrueAndHiddenForAnythingElseForGood) {
    engine::GameObject* go = engine::GameObject::Create("ConsentButton");
    go->AddComponent<game::ShowOnlyForEuropeUser>();
    engine::Engine::Step(1 / 60.f);
    game::EventMgr::FireEvent("IsInEurope", std::string("true"));
    EXPECT_TRUE(go->activeSelf());
    game::EventMgr::FireEvent("IsInEurope", std::string("yes"));
    EXPECT_TRUE(go->activeSelf());
    game::EventMgr::FireEvent("IsInEurope", 1);  // not a text
    EXPECT_FALSE(go->activeSelf());
    game::EventMgr::FireEvent("IsInEurope", std::string("yes"));
    EXPECT_FALSE(go->activeSelf()) << "a hidden object no longer listens";

    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<game::ShowOnlyForEuropeUser>();
    // Takes the message form, where the event name and its text come in one string split at "&&".
    game::EventMgr::mInstance->FireEventFromMessage("IsInEurope&&no");
    EXPECT_FALSE(other->activeSelf());
}

}  // namespace
