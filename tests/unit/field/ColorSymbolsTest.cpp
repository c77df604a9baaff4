/*
 * Checks that the ColorSymbols setting decides whether coloured balls use the plain art or the art
 * under Balls/Symbols, and that the setting is kept in PlayerPrefs. The fixture opens a
 * preferences file in a temporary folder and stores a second set of ball textures. The tests
 * switch the setting, make balls and compare their sprites with those loaded by path. A ball picks
 * its look when its kind is set, so one made earlier needs another SetBallType to follow a switch.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FieldFixture.h"
#include "engine/core/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/field/ColorSymbols.h"
#include "game/field/FrameAnim.h"

using namespace game;
using engine::PlayerPrefs;

namespace {

// The symbol looks of the fixture's art: the same discs with a cross on them.
void StoreSymbolArt() {
    // Starts at 1 because value 0 is Rand, which is no colour of its own and gets no symbol look.
    for (int v = 1; v < kColorTypeCount; ++v) {
        std::string name(ColorTypeName(static_cast<EColorType>(v)));
        engine::Color col = Ball::GetBallColor(static_cast<EColorType>(v));
        fieldtest::StoreTexture("Balls/Symbols/" + name, fieldtest::MakeDisc(col, engine::Color::White(), 2));
        // All frames of a colour may share one picture, since the tests compare sprite objects and
        // not pixels.
        for (int n = 0; n < Ball::kSplitFrameCount; ++n)
            fieldtest::StoreTexture("Balls/Symbols/Split_" + name + "_" + std::to_string(n),
                                    fieldtest::MakeDisc(col, engine::Color::White(), 2));
        for (int n = 0; n < Ball::kChangingFrameCount; ++n)
            fieldtest::StoreTexture("Balls/Symbols/Changing_" + name + "_" + std::to_string(n),
                                    fieldtest::MakeDisc(col, engine::Color::White(), 2));
    }
}

class ColorSymbolsTest : public fieldtest::FieldTest {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ov-symbols-" + std::to_string(::getpid()));
    void SetUp() override {
        FieldTest::SetUp();
        // A folder left by an earlier run with the same process id could carry a stored setting
        // into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Has to be open before a test reads or changes the setting.
        PlayerPrefs::Open(dir / "prefs.sqlite");
        StoreSymbolArt();
    }
    void TearDown() override {
        // The database file lies in the folder removed next, so it is closed first.
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        FieldTest::TearDown();
    }
    static Ball* NewBall(EBallType t, EColorType c) {
        Ball* b = engine::Resources::Instantiate("BallPrefabs/Ball")->GetComponent<Ball>();
        b->Init(t, c, 0, 0, 0);
        return b;
    }
    // Gives the sprite object that Resources holds for the path; the tests compare pointers, so
    // equal-looking art from another path would not match.
    static std::shared_ptr<engine::Sprite> Look(const std::string& name) { return engine::Resources::Load<engine::Sprite>("Balls/" + name); }
};

TEST_F(ColorSymbolsTest, EveryColouredLookFollowsTheSettingAndStoneAndBombKeepTheirs) {
    EXPECT_FALSE(ColorSymbols::Enabled()) << "off for a new player";
    Ball* color = NewBall(EBallType::Color, EColorType::Green);
    EXPECT_EQ(color->SpriteRendererOf()->sprite(), Look("Green"));

    ColorSymbols::SetEnabled(true);
    struct Case {
        EBallType type;
        EColorType color;
        std::string mainLook;   // empty: the main sprite is hidden behind the frames
        std::string frameLook;  // first overlay frame, empty when none
    };
    // Spliting and Changing show their colour through overlay frames, so for them the first frame
    // is checked instead of the main sprite.
    const Case cases[] = {
        {EBallType::Color, EColorType::Green, "Symbols/Green", ""},
        {EBallType::Ice, EColorType::Red, "Symbols/Red", ""},
        {EBallType::IcyBomb, EColorType::Blue, "Symbols/Blue", ""},
        {EBallType::Stone, EColorType::Rand, "Stone", ""},
        {EBallType::Bomb, EColorType::Rand, "Bomb", ""},
        {EBallType::Spliting, EColorType::Pink, "", "Symbols/Split_Pink_0"},
        {EBallType::Changing, EColorType::White, "", "Symbols/Changing_White_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BallTypeName(c.type));
        Ball* b = NewBall(c.type, c.color);
        if (!c.mainLook.empty()) {
            EXPECT_EQ(b->SpriteRendererOf()->sprite(), Look(c.mainLook));
        }
        if (!c.frameLook.empty()) {
            // Stops the test before frame 0 of an empty list is read.
            ASSERT_FALSE(b->m_MaskLayerFramAnim->mFrames.empty());
            EXPECT_EQ(b->m_MaskLayerFramAnim->mFrames[0], Look(c.frameLook));
        }
    }
    // A ball made before the switch takes the new look when its owner refreshes it.
    color->SetBallType(color->mBallType, color->mColorType);
    EXPECT_EQ(color->SpriteRendererOf()->sprite(), Look("Symbols/Green"));

    ColorSymbols::SetEnabled(false);
    // A new ball goes back to the plain look, so symbol sprites used earlier do not stick to the
    // colour.
    EXPECT_EQ(NewBall(EBallType::Color, EColorType::Green)->SpriteRendererOf()->sprite(), Look("Green"));
}

TEST_F(ColorSymbolsTest, TheChoiceSurvivesARestart) {
    ColorSymbols::SetEnabled(true);
    PlayerPrefs::Close();
    // Opens the same file again, so the setting has to come from what was stored there.
    PlayerPrefs::Open(dir / "prefs.sqlite");
    // Drops sprites kept from before, as a new process would have none; the ball below must look
    // up its art afresh.
    Ball::ResetSpriteCaches();
    EXPECT_TRUE(ColorSymbols::Enabled());
    EXPECT_EQ(NewBall(EBallType::Color, EColorType::Yellow)->SpriteRendererOf()->sprite(), Look("Symbols/Yellow"));
}

}  // namespace
