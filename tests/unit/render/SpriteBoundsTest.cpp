/*
 * Checks the world-space box a sprite renderer reports, which depends on the sprite's size and
 * pivot, the flip, and the scale, turn and position of its object and parents. No render device is
 * started, since bounds need only the transforms and the sprite. A table covers single
 * combinations, and a chain of changes checks that a box asked for earlier is not returned once it
 * is out of date. The last tests cover the box type itself and how sprites limit their rectangle.
 */
#include <functional>

#include "RenderFixture.h"

using namespace engine;

namespace {

// One sprite setup and the box it must give. The sprite is flat, so min and max share the z of its
// position.
struct BoundsCase {
    const char* name;
    Vec2 pivot;
    Vec3 position, scale;
    float angle;  // degrees about z
    bool flipX;
    Vec3 min, max;
};

// A 100×50-pixel sprite is 1 × 0.5 units.
const BoundsCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, false, {-0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}},
    {"moved", {0.5f, 0.5f}, {2, -1, 3}, {1, 1, 1}, 0, false, {1.5f, -1.25f, 3}, {2.5f, -0.75f, 3}},
    {"pivot bottom-left", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, false, {0, 0, 0}, {1, 0.5f, 0}},
    {"pivot top-right", {1, 1}, {1, 1, 0}, {1, 1, 1}, 0, false, {0, 0.5f, 0}, {1, 1, 0}},
    {"non-uniform scale", {0.5f, 0.5f}, {0, 0, 0}, {2, 4, 1}, 0, false, {-1, -1, 0}, {1, 1, 0}},
    {"negative scale", {0, 0}, {0, 0, 0}, {-1, 1, 1}, 0, false, {-1, 0, 0}, {0, 0.5f, 0}},
    {"quarter turn", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 90, false, {-0.25f, -0.5f, 0}, {0.25f, 0.5f, 0}},
    {"quarter turn about corner pivot", {0, 0}, {0, 0, 0}, {1, 1, 1}, 90, false, {-0.5f, 0, 0}, {0, 1, 0}},
    {"eighth turn", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 45, false,
     {-0.75f * 0.70710678f, -0.75f * 0.70710678f, 0}, {0.75f * 0.70710678f, 0.75f * 0.70710678f, 0}},
    {"flipped about an off-centre pivot", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, true, {-1, 0, 0}, {0, 0.5f, 0}},
};

}  // namespace

class SpriteBoundsTest : public RenderTest {};

TEST_F(SpriteBoundsTest, PivotScaleRotationFlip) {
    auto tex = Texture::Create(100, 50, "bounds");
    for (const BoundsCase& c : kCases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition(c.position);
        go->transform()->SetLocalScale(c.scale);
        go->transform()->SetEulerAngles({0, 0, c.angle});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Create(tex, {0, 0, 100, 50}, c.pivot));
        sr->SetFlipX(c.flipX);
        Bounds b = sr->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-4f) << c.name;
        EXPECT_NEAR(b.min().y, c.min.y, 1e-4f) << c.name;
        EXPECT_NEAR(b.min().z, c.min.z, 1e-4f) << c.name;
        EXPECT_NEAR(b.max().x, c.max.x, 1e-4f) << c.name;
        EXPECT_NEAR(b.max().y, c.max.y, 1e-4f) << c.name;
        EXPECT_NEAR(b.max().z, c.max.z, 1e-4f) << c.name;
    }
}

TEST_F(SpriteBoundsTest, ParentScaleCarriesToChildren) {
    GameObject* parent = GameObject::Create("centre");
    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    parent->transform()->SetPosition({1, 0, 0});
    GameObject* child = GameObject::Create("ball", parent->transform());
    child->transform()->SetLocalPosition({2, 0, 0});
    auto* sr = child->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(Texture::Create(64, 64)));
    Bounds b = sr->bounds();
    // The child's offset is scaled too: 1 + 2 × 0.5 = 2. Its 64 pixels are 0.64 units, halved to
    // 0.32.
    EXPECT_NEAR(b.center.x, 2, 1e-4f);
    EXPECT_NEAR(b.size().x, 0.32f, 1e-4f);
}

// Bounds asked for every frame are worked out again only after a change: each change below comes
// after they were last asked for, and must show in the next answer.
TEST_F(SpriteBoundsTest, FollowEveryChangeAfterTheyWereAsked) {
    GameObject* root = GameObject::Create("field");
    GameObject* centre = GameObject::Create("centre", root->transform());
    GameObject* ball = GameObject::Create("ball", centre->transform());
    auto* sr = ball->AddComponent<SpriteRenderer>();
    auto wide = Sprite::Create(Texture::Create(100, 50), {0, 0, 100, 50}, {0, 0});
    sr->SetSprite(wide);
    struct Change {
        const char* name;
        std::function<void()> apply;
        Vec3 min, max;
    };
    // The changes add up, so the order of the rows matters. After the turn and scale, the own move
    // of 1 along x becomes 2 upwards, giving y 2 to 4; the flip then brings it to 0 to 2. The last
    // row keeps the local position but drops the centre's turn and scale, so the flipped half-unit
    // sprite spans x 2 + 1 - 0.5 = 2.5 to 3.
    const Change changes[] = {
        {"as made", [] {}, {0, 0, 0}, {1, 0.5f, 0}},
        {"grandparent moved", [&] { root->transform()->SetPosition({2, 0, 0}); }, {2, 0, 0}, {3, 0.5f, 0}},
        {"parent turned", [&] { centre->transform()->SetLocalEulerAngles({0, 0, 90}); }, {1.5f, 0, 0}, {2, 1, 0}},
        {"parent scaled", [&] { centre->transform()->SetLocalScale({2, 2, 1}); }, {1, 0, 0}, {2, 2, 0}},
        {"own move", [&] { ball->transform()->SetLocalPosition({1, 0, 0}); }, {1, 2, 0}, {2, 4, 0}},
        {"flipped", [&] { sr->SetFlipX(true); }, {1, 0, 0}, {2, 2, 0}},
        {"other sprite", [&] { sr->SetSprite(Sprite::Create(Texture::Create(50, 50), {0, 0, 50, 50}, {0, 0})); },
         {1, 1, 0}, {2, 2, 0}},
        {"re-parented to the root", [&] { ball->transform()->SetParent(root->transform(), false); },
         {2.5f, 0, 0}, {3, 0.5f, 0}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        // Asking here also sets up the next row, whose change must then replace an answer already
        // given.
        Bounds b = sr->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-4f);
        EXPECT_NEAR(b.min().y, c.min.y, 1e-4f);
        EXPECT_NEAR(b.max().x, c.max.x, 1e-4f);
        EXPECT_NEAR(b.max().y, c.max.y, 1e-4f);
    }
}

// Without a sprite the box has no size but still sits at the object, not at the world origin.
TEST_F(SpriteBoundsTest, NoSpriteGivesAPointAtThePosition) {
    GameObject* go = GameObject::Create("empty");
    go->transform()->SetPosition({1, 2, 3});
    auto* sr = go->AddComponent<SpriteRenderer>();
    Bounds b = sr->bounds();
    EXPECT_EQ(b.center, (Vec3{1, 2, 3}));
    EXPECT_EQ(b.size(), (Vec3{}));
}

TEST_F(SpriteBoundsTest, ExpandAndContainAsTheFishUsesThem) {
    // The second argument is the full size, so the box reaches 0.5 from its centre and 0.8 is
    // outside. Expand also adds to the full size: 1 + 1 = 2 reaches 1.0, which takes 0.8 in.
    Bounds b(Vec3{0, 0, 2}, Vec3{1, 1, 0});
    EXPECT_FALSE(b.Contains({0.8f, 0, 2}));
    b.Expand(1);  // half a unit each side
    EXPECT_TRUE(b.Contains({0.8f, 0, 2}));
    EXPECT_FALSE(b.Contains({0.8f, 0, 0}));  // another depth
}

TEST_F(SpriteBoundsTest, SpriteRectsAreClippedToTheirTexture) {
    auto tex = Texture::Create(40, 20);
    // The rectangle starts at (30, 10) in a 40 × 20 texture, so only 10 × 10 of the 50 × 50
    // remains. The final 0 is no usable pixels-per-unit value and falls back to 100.
    auto s = Sprite::Create(tex, {30, 10, 50, 50}, {0.5f, 0.5f}, 0);
    EXPECT_EQ(s->rect().w, 10);
    EXPECT_EQ(s->rect().h, 10);
    EXPECT_EQ(s->pixelsPerUnit(), 100);
    // No texture gives no sprite, so callers get null back instead of a sprite that can't be
    // drawn.
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}
