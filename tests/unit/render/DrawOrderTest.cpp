/*
 * Checks what is drawn and in which order by letting RenderSystem draw into a recording device and
 * reading back its calls. Textures carry the names of their sprites, so a draw order can be
 * compared as a list of names. Changes to the scene show up in that list only after the next
 * Frame. The same setup serves the tests of visibility reports, overlays, layers and line
 * geometry.
 */
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RecordingRenderDevice.h"

using namespace engine;

class DrawOrderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        auto dev = std::make_unique<RecordingRenderDevice>(640, 960);
        // The raw pointer has to be taken before the move, which hands ownership to RenderSystem
        // and leaves dev empty.
        mDevice = dev.get();
        RenderSystem::Init(std::move(dev));
        MakeCamera();
    }
    // Lists the calls of the latest frame in the order they were drawn, with a placeholder name
    // for calls without a texture.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (auto& c : mDevice->calls()) out.push_back(c.textureName.empty() ? "<flat>" : c.textureName);
        return out;
    }
    SpriteRenderer* Add(const std::string& name, float z, int order) {
        auto* sr = MakeSprite(name, {0, 0, z}, Solid(10, 10, Color::White(), name));
        sr->SetSortingOrder(order);
        return sr;
    }
    RecordingRenderDevice* mDevice = nullptr;
};

// The camera looks along +z, so far at z = 5 comes first and near at -1 last. The four sprites at
// z = 0 follow their orders: -2, 1, 1, 3.
TEST_F(DrawOrderTest, FartherFirstThenSortingOrderThenCreation) {
    Add("near", -1, 0);
    Add("far", 5, 0);
    Add("mid-top", 0, 3);
    Add("mid-bottom", 0, -2);
    Add("mid-a", 0, 1);
    Add("mid-b", 0, 1);  // same depth and order: created later, drawn later
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"far", "mid-bottom", "mid-a", "mid-b", "mid-top", "near"}));
}

TEST_F(DrawOrderTest, ChildOverlayAtParentDepthSortsByOrder) {
    // A ball and its overlay child: turned and scaled, the child's world z still ties with the parent's.
    SpriteRenderer* ball = Add("ball", 0.3f, 0);
    ball->transform()->SetEulerAngles({0, 0, 37});
    ball->transform()->SetLocalScale({0.7f, 0.7f, 1});
    GameObject* overlay = GameObject::Create("overlay", ball->transform());
    overlay->transform()->SetLocalPosition({0.1f, 0.2f, 0});
    auto* mask = overlay->AddComponent<SpriteRenderer>();
    mask->SetSprite(Sprite::Create(Solid(10, 10, Color::White(), "mask")));
    mask->SetSortingOrder(1);
    ball->SetSortingOrder(0);
    // Created after the overlay at the same depth and order as the ball: still under the overlay.
    Add("later", 0.3f, 0);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ball", "later", "mask"}));
}

TEST_F(DrawOrderTest, OnlyEnabledRenderersOnActiveObjectsDraw) {
    SpriteRenderer* a = Add("a", 0, 0);
    SpriteRenderer* b = Add("b", 0, 1);
    GameObject* parent = GameObject::Create("parent");
    b->transform()->SetParent(parent->transform());
    Frame();
    EXPECT_EQ(Drawn().size(), 2u);

    a->SetEnabled(false);
    // Only the parent is switched off, yet b stops being registered, and it draws again once the
    // parent is active.
    parent->SetActive(false);
    Frame();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(b->isRegistered());

    a->SetEnabled(true);
    parent->SetActive(true);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b"}));

    Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"b"}));
}

TEST_F(DrawOrderTest, AddedToAnInactiveObjectWaitsForActivation) {
    GameObject* go = GameObject::Create("hidden");
    go->SetActive(false);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(Solid(10, 10, Color::White(), "hidden")));
    Frame();
    EXPECT_TRUE(Drawn().empty());
    go->SetActive(true);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"hidden"}));
}

TEST_F(DrawOrderTest, OverlaysDrawAfterTheWorldInTheirOrder) {
    Add("world", 0, 0);
    std::vector<std::string> log;
    // The overlays are added in reverse to show that the number sets their order. Each entry notes
    // how many calls were recorded so far; 1 means the sprite was already drawn.
    int late = RenderSystem::AddOverlay(200, [&](RenderDevice&) { log.push_back("200:" + std::to_string(mDevice->calls().size())); });
    int ui = RenderSystem::AddOverlay(100, [&](RenderDevice&) { log.push_back("100:" + std::to_string(mDevice->calls().size())); });
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"100:1", "200:1"}));
    // Both callbacks hold references to locals of this test, so they have to be removed before it
    // returns.
    RenderSystem::RemoveOverlay(late);
    RenderSystem::RemoveOverlay(ui);
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(mDevice->presented(), 2);
}

TEST_F(DrawOrderTest, VisibilityFollowsTheView) {
    SpriteRenderer* sr = Add("button", 0, 0);
    sr->transform()->SetPosition({10, 0, 0});  // right of the 6.4-unit-wide view
    std::vector<bool> changes;
    sr->AddVisibilityListener([&](bool v) { changes.push_back(v); });
    Frame();
    EXPECT_FALSE(sr->isVisible());
    EXPECT_TRUE(Drawn().empty());
    // Centred on 3.24, a sprite 0.1 wide starts at 3.19, so 0.01 of it lies inside the view's edge
    // at 3.2.
    sr->transform()->SetPosition({3.2f + 0.04f, 0, 0});  // half of its 0.1 width still inside
    Frame();
    EXPECT_TRUE(sr->isVisible());
    sr->SetEnabled(false);
    Frame();
    // Only changes are reported: the first frame found the sprite out of view, as it had started,
    // and called no listener.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(DrawOrderTest, AListenerDestroyingItsObjectIsSafe) {
    SpriteRenderer* a = Add("a", 0, 0);
    SpriteRenderer* b = Add("b", 0, 1);
    // Each listener acts on the other sprite while visibility is being reported. Both must have
    // run: a ends up unregistered through b's listener, and pb turns null because a's listener
    // destroyed b. The handles are tested before use since their target may be gone.
    Ptr<SpriteRenderer> pa(a), pb(b);
    a->AddVisibilityListener([pb](bool) {
        if (pb) Object::Destroy(pb->gameObject());
    });
    b->AddVisibilityListener([pa](bool) {
        if (pa) pa->SetEnabled(false);
    });
    Frame();
    Frame();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(a->isRegistered());
    EXPECT_FALSE(pb);
}

TEST_F(DrawOrderTest, NullDeviceStillReportsVisibility) {
    // Takes the place of the recording device from SetUp, so this test reads the sprite and the
    // frame count, not mDevice.
    RenderSystem::Init(RenderMode::Null, 640, 960);
    SpriteRenderer* sr = Add("s", 0, 0);
    Frame();
    EXPECT_TRUE(sr->isVisible());
    EXPECT_EQ(RenderSystem::framesRendered(), 1);
}

TEST_F(DrawOrderTest, CullingMaskSkipsLayers) {
    SpriteRenderer* sr = Add("ui-layer", 0, 0);
    sr->gameObject()->SetLayer(5);
    Camera::main()->SetCullingMask(~(1u << 5));
    Frame();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(DrawOrderTest, LineRendererBuildsAStripWithColoursAlongIt) {
    GameObject* go = GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->SetWidth(0.2f, 0.2f);
    line->SetStartColor(Color(1, 0, 0, 1));
    line->SetEndColor(Color(1, 0, 0, 0.7f));
    Frame();
    ASSERT_EQ(mDevice->calls().size(), 1u);
    const auto& call = mDevice->calls()[0];
    // Three points give two vertices each, and two segments of two triangles give 2 * 2 * 3 = 12
    // indices.
    ASSERT_EQ(call.vertices.size(), 6u);
    EXPECT_EQ(call.indices.size(), 12u);
    EXPECT_EQ(call.vertices.front().color, (Color32{255, 0, 0, 255}));
    // The end alpha is 0.7 * 255 = 178.5, rounded up to 179.
    EXPECT_EQ(call.vertices.back().color, (Color32{255, 0, 0, 179}));
    // 0.2 units = 20 pixels across at the start, centred on device (320, 480).
    EXPECT_NEAR(call.vertices[0].position.y - call.vertices[1].position.y, -20, 0.01f);
    EXPECT_NEAR(call.vertices[0].position.x, 320, 0.01f);
    Bounds b = line->bounds();
    // Half the line width, 0.1, pads the points on each side: 0 - 0.1 and 1 + 0.1.
    EXPECT_NEAR(b.min().x, -0.1f, 1e-4f);
    EXPECT_NEAR(b.max().y, 1.1f, 1e-4f);
}
