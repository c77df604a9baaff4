/*
 * Loads textures and sprites through Resources from a folder of the test's own, and checks what
 * comes back for good, missing, damaged and outside paths. SetUp points the global resource root
 * at that folder and TearDown points it back, so Balls/Red stands for Balls/Red.png under mRoot.
 * The last test instead follows one texture across two render devices.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class TextureResourceTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // One folder per test: CTest runs tests in parallel processes.
        mRoot = std::filesystem::path(OV_BINARY_DIR) / "render-test-resources" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An earlier run leaves its folder behind, since TearDown doesn't delete it, and old files
        // could turn a missing texture into a found one.
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "Balls");
        Resources::SetRoot(mRoot.string());
    }
    void TearDown() override {
        Resources::SetRoot(OV_RESOURCE_DIR);
        RenderTest::TearDown();
    }
    // The folder in rel must exist already, as ofstream doesn't create it. Binary mode keeps
    // line-end bytes as they are.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(mRoot / rel, std::ios::binary) << bytes;
    }
    std::filesystem::path mRoot;
};

}  // namespace

TEST_F(TextureResourceTest, LoadsPngAsTextureAndSprite) {
    auto src = Solid(30, 20, {1, 0, 0, 1}, "src");
    RenderSystem::Init(RenderMode::Software, 30, 20);
    // Write a PNG through the screenshot path, then load it as a resource.
    MakeCamera({0, 0, -10}, 0.1f);
    MakeSprite("r", {0, 0, 0}, src);
    Frame();
    ASSERT_TRUE(RenderSystem::Screenshot((mRoot / "Balls" / "Red.png").string()));

    auto tex = Resources::Load<Texture>("Balls/Red");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 30);
    EXPECT_EQ(tex->height(), 20);
    EXPECT_EQ(Resources::Load<Texture>("Balls/Red"), tex);  // loaded once

    auto sprite = Resources::Load<Sprite>("Balls/Red");
    ASSERT_TRUE(sprite);
    // The sprite shares the texture loaded above instead of holding a copy of its own.
    EXPECT_EQ(sprite->texture(), tex);
    EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
    // 30 px at 100 pixels per unit.
    EXPECT_NEAR(sprite->size().x, 0.3f, 1e-5f);
}

TEST_F(TextureResourceTest, MissingTextureLogsAndGivesNull) {
    LogCapture cap;
    EXPECT_EQ(Resources::Load<Texture>("Balls/Nope"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources:No texture at Balls/Nope"));
    // Emptied so that the next check can only match the sprite load, which fails with the same
    // texture message.
    cap.Clear();
    EXPECT_EQ(Resources::Load<Sprite>("Balls/Nope2"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources:No texture at Balls/Nope2"));
}

TEST_F(TextureResourceTest, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string sig("\x89PNG\r\n\x1a\n", 8);
    // An IHDR that claims 100000 × 100000 pixels.
    std::string huge = sig + std::string("\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 21) +
                       std::string("\0\0\0\0", 4);
    std::ifstream in(std::string(OV_SOURCE_DIR) + "/tests/fuzz/render/corpus/image/small.png", std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 40u);
    Write("Balls/Good.png", good);
    // The whole file has to load, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(Resources::Load<Texture>("Balls/Good"));
    const Case cases[] = {
        // Cut short inside the image data: the decoder must not read past the end.
        {"Balls/NoEnd", good.substr(0, good.size() - 20)},
        {"Balls/Garbage", "this is not an image"},
        {"Balls/Truncated", sig + "\0\0"},
        {"Balls/Huge", huge},
        {"Balls/Empty", ""},
    };
    // Each case has its own file name, so no result can come from an earlier load, and its own log
    // capture, so each must report its own error.
    for (const Case& c : cases) {
        Write(std::string(c.name) + ".png", c.bytes);
        LogCapture cap;
        EXPECT_EQ(Resources::Load<Texture>(c.name), nullptr) << c.name;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, std::string("Resources:No texture at ") + c.name)) << c.name;
    }
}

TEST_F(TextureResourceTest, PathsOutsideTheRootAreRefused) {
    LogCapture cap;
    EXPECT_EQ(Resources::Load<Texture>("../outside"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources:No texture at ../outside"));
}

TEST_F(TextureResourceTest, TextureOutlivesItsDevice) {
    auto tex = Solid(8, 8, {1, 0, 0, 1}, "kept");
    RenderSystem::Init(RenderMode::Software, 16, 16);
    MakeCamera({0, 0, -10}, 0.08f);
    MakeSprite("k", {0, 0, 0}, tex);
    Frame();
    RenderSystem::Shutdown();  // device copies go with the device
    RenderSystem::Init(RenderMode::Software, 16, 16);
    // The scene is still there, so this frame draws the same texture on the new device, which
    // needs the pixels again.
    Frame();
    EXPECT_NEAR(RenderSystem::device()->ReadPixel(8, 8)->r, 1, 0.02f);
    RenderSystem::Shutdown();
    // Drops the test's own reference at a time when no device is left.
    tex.reset();
}
