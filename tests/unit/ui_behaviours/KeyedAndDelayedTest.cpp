/*
 * These tests cover objects registered under a key and components that act after a delay or over
 * time. Keyed objects enter a shared registry, reached through static functions, when they start,
 * and leave it when destroyed, so the tests let a frame pass before they look. The delay tests
 * check on both sides of the due time, to catch an effect that comes too early as well as one that
 * never comes.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "game/ui/AutoCreateObj.h"
#include "game/ui/AutoDestroy.h"
#include "game/ui/DelayDisactive.h"
#include "game/ui/DelayParticleEffect.h"
#include "game/ui/DynamicObj.h"
#include "game/ui/DynamicObjMgr.h"
#include "game/ui/UVScrollCtrlEx.h"
#include "tests/unit/scene_display/DisplayFixture.h"

using namespace engine;
using namespace game;

namespace {

// Adds a live registry to the display fixture, so that keyed objects have somewhere to register in
// each test.
class KeyedTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        GameObject::Create("Registry")->AddComponent<DynamicObjMgr>();
    }
    static GameObject* Keyed(const char* name, const char* key) {
        GameObject* go = GameObject::Create(name);
        // Setting the key after adding the component is early enough, because registration waits
        // for the object's start.
        go->AddComponent<DynamicObj>()->keyName = key;
        return go;
    }
    static size_t Count(const char* key) {
        const DynamicObjMgr::List* list = DynamicObjMgr::GetDynamicObjList(key);
        // A missing list counts as 0 just like an empty one, so tests that care about the
        // difference ask for the list itself.
        return list ? list->size() : 0;
    }
};

}  // namespace

TEST_F(KeyedTest, ObjectsRegisterOnceFromStartToDestroyAndAnEmptyKeyGoes) {
    GameObject* a = Keyed("A", "Drift");
    Keyed("B", "Drift");
    EXPECT_EQ(DynamicObjMgr::GetDynamicObjList("Drift"), nullptr) << "registered when it starts";
    Frames(1);
    EXPECT_EQ(Count("Drift"), 2u);
    DynamicObjMgr::AddDynamicObj("Drift", a);
    EXPECT_EQ(Count("Drift"), 2u) << "added once";

    // The key it started under counts, not a later change of the field.
    a->GetComponent<DynamicObj>()->keyName = "Other";
    // The field now says "Other", yet the object must still leave the "Drift" list, or a destroyed
    // object would stay in it.
    Object::Destroy(a);
    Frames(1);
    EXPECT_EQ(Count("Drift"), 1u);
    Object::Destroy(GameObject::Find("B"));
    Frames(1);
    EXPECT_EQ(DynamicObjMgr::GetDynamicObjList("Drift"), nullptr);
    // The map is checked directly, because the entry itself has to go along with its last object.
    EXPECT_FALSE(DynamicObjMgr::mInstance->objMap.contains("Drift"));
}

TEST_F(KeyedTest, AnyActiveFollowsWhatIsShownAndNothingAnswersWithoutAManager) {
    GameObject* menu = Keyed("Menu", "Open");
    Frames(1);
    EXPECT_TRUE(DynamicObjMgr::AnyActive("Open"));
    // No frame passes before the next check, so the answer must come from the object's present
    // state and not from a stored one.
    menu->SetActive(false);
    EXPECT_FALSE(DynamicObjMgr::AnyActive("Open")) << "registered but hidden";
    EXPECT_FALSE(DynamicObjMgr::AnyActive("Unknown"));

    Object::Destroy(GameObject::Find("Registry"));
    Frames(1);
    EXPECT_EQ(DynamicObjMgr::mInstance, nullptr);
    EXPECT_EQ(DynamicObjMgr::GetDynamicObjList("Open"), nullptr);
    DynamicObjMgr::AddDynamicObj("Open", menu);  // harmless
    // The object started while a manager existed and is destroyed without one, so its own clean-up
    // must cope with that too.
    Object::Destroy(menu);
    Frames(1);
}

// What a maker with a key makes is registered under the maker's key; objects without DynamicObj are not.
TEST_F(KeyedTest, AMakersKeyGoesToTheObjectsItMakes) {
    GameObject* anchor = GameObject::Create("Anchor");
    auto* maker = GameObject::Create("Maker")->AddComponent<AutoCreateObj>();
    maker->dynamicObjKey = "MapDrift";
    for (bool keyed : {true, false}) {
        AutoCreateObj::ObjData d;
        d.mAnchor = anchor;
        // The made object starts with an empty key, which shows that the maker's key replaces it
        // before it registers.
        d.mPrefab = [keyed] { return keyed ? Keyed("Cloud", "") : GameObject::Create("Plain"); };
        maker->objDataList.push_back(d);
    }
    // One frame lets the maker create its objects, and another lets the new ones start and
    // register.
    Frames(2);
    // Without this check a count of 1 could merely mean that the second entry never ran.
    ASSERT_NE(GameObject::Find("Plain"), nullptr);
    ASSERT_EQ(Count("MapDrift"), 1u);
    EXPECT_EQ(DynamicObjMgr::GetDynamicObjList("MapDrift")->front()->name(), "Cloud");
    EXPECT_EQ(DynamicObjMgr::GetDynamicObjList(""), nullptr);
}

// Each showing gets the full time: a second showing before the first ran out is not cut short.
TEST_F(DisplayTest, DelayDisactiveHidesAfterEachShowing) {
    GameObject* sparkle = GameObject::Create("Sparkle");
    // Hidden while it is set up, so the first showing already has the one second delay.
    sparkle->SetActive(false);
    sparkle->AddComponent<DelayDisactive>()->m_DelayTime = 1.0f;
    sparkle->SetActive(true);
    Seconds(0.6f);
    sparkle->SetActive(false);
    sparkle->SetActive(true);
    // This is 1.2 s after the first showing but only 0.6 s into the second; a timer left over from
    // the first would have hidden it at 1.0 s.
    Seconds(0.6f);
    EXPECT_TRUE(sparkle->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(sparkle->activeSelf());
}

TEST_F(DisplayTest, AutoDestroyRemovesItsObjectAfterItsTime) {
    GameObject::Create("Bubble")->AddComponent<AutoDestroy>()->time = 0.5f;
    Seconds(0.4f);
    EXPECT_NE(GameObject::Find("Bubble"), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(GameObject::Find("Bubble"), nullptr);
}

// Systems that would play at once wait for the delay, then play once.
TEST_F(DisplayTest, DelayParticleEffectHoldsEverySystemUnderItThenPlaysThemOnce) {
    GameObject* fx = GameObject::Create("Sparkle");
    auto* own = fx->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("Glints", fx->transform())->AddComponent<ParticleSystem>();
    fx->AddComponent<DelayParticleEffect>()->delayTime = 0.5f;
    Frames(1);
    for (ParticleSystem* ps : {own, child}) EXPECT_FALSE(ps->isPlaying());
    Seconds(0.4f);
    EXPECT_FALSE(child->isPlaying());
    Seconds(0.2f);
    for (ParticleSystem* ps : {own, child}) EXPECT_TRUE(ps->isPlaying());
    own->Stop();
    child->Stop();
    // Twice the delay, so a timer that repeated would have started them again by now.
    Seconds(1.0f);
    for (ParticleSystem* ps : {own, child}) EXPECT_FALSE(ps->isPlaying()) << "played once only";
}

TEST_F(DisplayTest, DelayParticleEffectWithoutDelayLeavesTheSystemsAlone) {
    GameObject* fx = GameObject::Create("Sparkle");
    auto* ps = fx->AddComponent<ParticleSystem>();
    fx->AddComponent<DelayParticleEffect>();
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
}

// On a sprite the shader's scroll values move; on a mesh the main texture offset does. Stop(false)
// keeps the place, Stop() returns to the start.
TEST_F(DisplayTest, UVScrollCtrlExScrollsASpriteOrAMeshAndWraps) {
    for (bool mesh : {false, true}) {
        SpriteRenderer* r = SpriteObject("Column", {0, 0, 0});
        auto* uv = r->gameObject()->AddComponent<UVScrollCtrlEx>();
        uv->speed = {0.6f, -0.3f};
        // Chosen before any frame runs, so the sprite's scroll values are never written in the
        // mesh round.
        uv->onMesh = mesh;
        // Reads the place from whichever property this round should move, so both rounds share the
        // same expectations.
        auto offset = [&] {
            const Material& m = r->material();
            return mesh ? m.mainTextureOffset() : Vec2{m.GetFloat("_ScrollX"), m.GetFloat("_ScrollY")};
        };
        Seconds(2.0f);
        EXPECT_NEAR(offset().x, 0.2f, 0.02f) << "1.2 wrapped, mesh " << mesh;
        EXPECT_NEAR(offset().y, -0.6f, 0.02f);
        // The mesh round must not leave a sprite scroll value behind on the material.
        EXPECT_EQ(r->material().HasProperty("_ScrollX"), !mesh);
        uv->Stop(false);
        const Vec2 kept = offset();
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(offset().x, kept.x);
        uv->Stop();
        EXPECT_FLOAT_EQ(offset().x, 0.0f);
        EXPECT_FLOAT_EQ(offset().y, 0.0f);
        // Clears the object away, with a frame for the removal, before the next round makes
        // another of the same name.
        Object::Destroy(r->gameObject());
        Frames(1);
    }
}
