/*
 * Checks that the two language components fill in their neighbours on the same game object:
 * strings go to a UI text or a world text, pictures to a sprite renderer, sprite button or UI
 * image. Each test builds the objects, gives the component both its English and Chinese values and
 * steps one frame, after which the English ones must be in place. The engine is started and shut
 * down around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/AutoLanguageText.h"
#include "game/data/AutoLanguageTexture.h"
#include "game/ui/SpriteButton.h"

using engine::GameObject;

namespace {

class AutoLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Init({.headless = true}); }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::RenderSystem::Shutdown();
    }
    static std::shared_ptr<engine::Sprite> Pic(int w, int h, const char* name) {
        return engine::Sprite::Create(engine::Texture::Create(w, h, name));
    }
    static void Step() { engine::Engine::Step(1 / 60.f); }
    // Every sprite of the texture component, English and Chinese.
    struct Set {
        // The sprites are distinct objects, so comparing pointers tells exactly which slot one
        // came from; English pictures are 64 x 32 and Chinese ones 8 x 8, so an image's size also
        // shows which language was applied.
        std::shared_ptr<engine::Sprite> en = Pic(64, 32, "en"), cn = Pic(8, 8, "cn"), pressedEN = Pic(64, 32, "pen"),
                                        pressedCN = Pic(8, 8, "pcn"), hiEN = Pic(64, 32, "hen"), hiCN = Pic(8, 8, "hcn"),
                                        disEN = Pic(64, 32, "den"), disCN = Pic(8, 8, "dcn");
        void Apply(game::AutoLanguageTexture* t) const {
            t->spriteEN = en;
            t->spriteCN = cn;
            t->spritePressedEN = pressedEN;
            t->spritePressedCN = pressedCN;
            t->spriteHilightedEN = hiEN;
            t->spriteHilightedCN = hiCN;
            t->spriteDisabledEN = disEN;
            t->spriteDisabledCN = disCN;
        }
    };
};

// The UI label starts as "old", so reading "Play" proves that the component wrote to it; the
// second object is given no UI text, which leaves its TextMesh as the target.
TEST_F(AutoLanguageTest, TextGoesToTheUITextElseTheWorldText) {
    engine::Canvas* canvas = engine::UI::CreateCanvas("Canvas");
    engine::Text* ui = engine::UI::CreateText("Label", canvas->transform(), "old");
    auto* a = ui->gameObject()->AddComponent<game::AutoLanguageText>();
    a->textEN = "Play";
    a->textCN = "开始";
    GameObject* world = GameObject::Create("WorldLabel");
    auto* mesh = world->AddComponent<engine::TextMesh>();
    auto* b = world->AddComponent<game::AutoLanguageText>();
    b->textEN = "Level";
    b->textCN = "关卡";
    Step();
    EXPECT_EQ(ui->text(), "Play");
    EXPECT_EQ(mesh->text(), "Level");
}

TEST_F(AutoLanguageTest, SpriteAndSpriteButtonGetTheEnglishPictures) {
    Set s;
    GameObject* go = GameObject::Create("Logo");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* button = go->AddComponent<game::SpriteButton>();
    s.Apply(go->AddComponent<game::AutoLanguageTexture>());
    Step();
    EXPECT_EQ(renderer->sprite(), s.en);
    EXPECT_EQ(button->normalSprite, s.en);
    // The button's down picture comes from the pressed slot, not from the normal one.
    EXPECT_EQ(button->downSprite, s.pressedEN);
}

TEST_F(AutoLanguageTest, ImageButtonStatesFollowOnlyForSpriteSwapAndTheImageTakesItsNativeSize) {
    Set s;
    engine::Canvas* canvas = engine::UI::CreateCanvas("Canvas");
    for (auto transition : {engine::Selectable::Transition::SpriteSwap, engine::Selectable::Transition::ColorTint}) {
        engine::Image* image = engine::UI::CreateImage("Btn", canvas->transform());
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->SetTransition(transition);
        // Only the selected sprite is set beforehand: it must survive in both modes, and the slots
        // left empty show whether the component wrote to them.
        engine::SpriteState before;
        before.selectedSprite = s.cn;
        button->SetSpriteState(before);
        s.Apply(image->gameObject()->AddComponent<game::AutoLanguageTexture>());
        Step();
        EXPECT_EQ(image->sprite(), s.en);
        // Sized from the Chinese picture, the image would be 8 x 8.
        EXPECT_EQ(engine::RectTransform::Of(image->gameObject())->size().x, 64.0f);
        EXPECT_EQ(engine::RectTransform::Of(image->gameObject())->size().y, 32.0f);
        const engine::SpriteState& after = button->spriteState();
        EXPECT_EQ(after.selectedSprite, s.cn) << "the selected state is left as it was";
        if (transition == engine::Selectable::Transition::SpriteSwap) {
            EXPECT_EQ(after.highlightedSprite, s.hiEN);
            EXPECT_EQ(after.pressedSprite, s.pressedEN);
            EXPECT_EQ(after.disabledSprite, s.disEN);
        } else {
            // Still null as in `before`: with ColorTint the state sprites are not filled in,
            // although the image's own sprite is.
            EXPECT_EQ(after.pressedSprite, nullptr);
        }
    }
}

}  // namespace
