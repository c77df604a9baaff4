/*
 * Gives the field tests a small world that is built anew for each test and needs no art files.
 * SetUp starts the engine, stores textures drawn by MakeDisc under the paths the balls load from,
 * registers the templates and adds a camera and walls. Tests then make balls or a map and move
 * time on with Frames. Several of the things used are static, such as the sprite caches, the
 * editor flag, the map folder and the table data, so SetUp and TearDown reset them to keep tests
 * independent.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/flow/EventMgr.h"
#include "game/ui/EffectCreator.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace fieldtest {

// Ball textures made in code: a 40 px disc in the colour's reference colour, with a mark per kind, so
// that the tests need no generated art.
inline std::shared_ptr<engine::Texture> MakeDisc(engine::Color fill, engine::Color mark, int markKind) {
    constexpr int kPx = 40;
    auto tex = engine::Texture::Create(kPx, kPx);
    for (int y = 0; y < kPx; ++y)
        for (int x = 0; x < kPx; ++x) {
            // Measured from pixel centres, so the disc is symmetric: x = 0 gives -19.5 and x = 39
            // gives 19.5.
            float dx = x + 0.5f - kPx / 2.0f, dy = y + 0.5f - kPx / 2.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Leaves a margin of one pixel: the disc has radius 19 in a picture 40 wide, and
            // pixels outside it are not written.
            if (r > kPx / 2.0f - 1) continue;
            engine::Color c = fill;
            // Between radius 17 and 19 the fill is darkened to 60 per cent as a rim; alpha is
            // unchanged.
            if (r > kPx / 2.0f - 3) c = engine::Color{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a};
            // Mark 1 is a small square, 2 a diagonal cross, 3 a ring at radius 10 and 4 an upright
            // bar. Any other value, such as 0, leaves the disc plain. Marks are applied after the
            // rim and so cover it.
            bool marked = (markKind == 1 && std::fabs(dx) < 3 && std::fabs(dy) < 3) ||
                          (markKind == 2 && (std::fabs(dx - dy) < 2 || std::fabs(dx + dy) < 2)) ||
                          (markKind == 3 && std::fabs(r - kPx / 4.0f) < 1.5f) ||
                          (markKind == 4 && std::fabs(dx) < 2);
            if (marked) c = mark;
            // A highlight off the centre, blended half with white on top of fill and mark alike.
            if (dx < -4 && dy < -4 && r < 10) c = engine::Color::Lerp(c, engine::Color::White(), 0.5f);
            tex->SetPixel(x, y, c);
        }
    return tex;
}

inline void StoreTexture(const std::string& path, std::shared_ptr<engine::Texture> tex) {
    engine::Resources::Store<engine::Texture>(path, std::move(tex));
}

inline void StoreBallArt() {
    using game::EColorType;
    for (int v = 0; v < game::kColorTypeCount; ++v) {
        auto c = static_cast<EColorType>(v);
        std::string name(game::ColorTypeName(c));
        // Value 0 is Rand, whose reference colour is opaque black; grey is used so that its disc
        // and shading can be seen.
        engine::Color col = v == 0 ? engine::Color{0.35f, 0.35f, 0.35f, 1} : game::Ball::GetBallColor(c);
        StoreTexture("Balls/" + name, MakeDisc(col, engine::Color::White(), v == 0 ? 2 : 0));
        for (int n = 0; n < game::Ball::kSplitFrameCount; ++n) {
            // Brightness rises by 0.05 a frame, from 0.8 at frame 0 to 1.0 at frame 4.
            float k = 0.8f + 0.05f * n;
            StoreTexture("Balls/Split_" + name + "_" + std::to_string(n),
                         MakeDisc({col.r * k, col.g * k, col.b * k, 1}, engine::Color::White(), 4));
        }
        // The ring goes from the ball's own colour at frame 0, where it cannot be told from the
        // fill, to pure white at frame 10.
        for (int n = 0; n < game::Ball::kChangingFrameCount; ++n)
            StoreTexture("Balls/Changing_" + name + "_" + std::to_string(n),
                         MakeDisc(col, engine::Color::Lerp(col, engine::Color::White(), n / 10.0f), 3));
    }
    StoreTexture("Balls/Stone", MakeDisc({0.5f, 0.47f, 0.43f, 1}, {0.3f, 0.28f, 0.25f, 1}, 2));
    StoreTexture("Balls/Bomb", MakeDisc({0.1f, 0.1f, 0.12f, 1}, {1, 0.3f, 0.1f, 1}, 1));
    StoreTexture("Balls/Ice", MakeDisc({0.75f, 0.9f, 1.0f, 0.6f}, {1, 1, 1, 0.9f}, 3));
    StoreTexture("Balls/IcyBomb", MakeDisc({0.6f, 0.85f, 1.0f, 0.35f}, {0.9f, 0.97f, 1, 1}, 2));
    auto center = engine::Texture::Create(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            float dx = x + 0.5f - 60, dy = y + 0.5f - 60;
            float r = std::sqrt(dx * dx + dy * dy);
            // A blue disc with a gold rim from radius 50 to 59; the corners are not written.
            if (r < 59) center->SetPixel(x, y, r > 50 ? engine::Color{0.75f, 0.6f, 0.25f, 1} : engine::Color{0.1f, 0.3f, 0.5f, 1});
        }
    StoreTexture("Center/Center", center);
}

// A headless frame loop with a 640x960 screen, the main camera, four walls, the ball art and the
// ball templates.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Screen::SetSize(640, 960);
        // The caches are static and would otherwise hand this test sprites made from another
        // test's textures.
        game::Ball::ResetSpriteCaches();
        StoreBallArt();
        scenes::RegisterBallPrefabs();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        // The walls stand 6.4 units apart across and 9.6 units apart in height, the same
        // proportions as the 640x960 screen.
        AddWall("WallLeft", {-3.2f, 0, 0});
        AddWall("WallRight", {3.2f, 0, 0});
        AddWall("WallTop", {0, 4.8f, 0});
        AddWall("WallBottom", {0, -4.8f, 0});
        game::Ball::sInEditorMode = false;
    }
    void TearDown() override {
        // Records added through AddLevel live in a shared manager and would be visible to the next
        // test.
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GameMap::sEditorMapDir = "Assets/Resources/Map";
        engine::Engine::Shutdown();
        // Also removes entries a test has replaced, such as a texture stored as null.
        engine::Resources::ClearCache();
        game::Ball::ResetSpriteCaches();
    }

    // A wall has only a name, a tag and a position. It gets no layer here, so a test that depends
    // on the Wall layer must set it.
    static engine::GameObject* AddWall(const char* name, engine::Vec3 pos) {
        auto* w = engine::GameObject::Create(name);
        w->SetTag("Wall");
        w->transform()->SetPosition(pos);
        return w;
    }

    static void Frames(int n) {
        // The step is fixed and does not follow the clock, so 60 frames are one second of game
        // time on any machine.
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 60.0f);
    }

    // A field object with an empty centre at `pos`, as the play state makes it.
    game::GameMap* MakeMap(engine::Vec3 pos = {0, 0, 0}, bool editor = false) {
        auto* go = engine::GameObject::Create("GameMap");
        auto* map = go->AddComponent<game::GameMap>();
        // Set before InitEmptyMap, so the mode already holds while the map is set up.
        map->mIsInEditorMode = editor;
        map->InitEmptyMap("1", pos);
        // A known list of three colours, so random draws from it stay within Red, Blue and Green.
        map->mRandColorList = {game::EColorType::Red, game::EColorType::Blue, game::EColorType::Green};
        return map;
    }

    // Fills in only the id and the colour count; the other fields keep whatever a new record
    // starts with.
    static void AddLevel(uint16_t id, int colorCount) {
        StaticData::LevelData rec;
        rec.mID = id;
        rec.mBallColorCount = colorCount;
        StaticData::StaticDataMgr::mInstance().mLevelDataMap.Add(rec);
    }
};

}  // namespace fieldtest
