#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FieldModel.h"
#include "Lattice.h"
#include "ShotPredictor.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/IFlyBallEventDelegate.h"
#include "game/shooting/Walls.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace lctest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr engine::Vec2 kLaunch{0, -3.7f};

// Answers a real flying ball the way the play state does: turns it round at the top and the sides
// and remembers where it stopped and what it touched.
class StopReceiver : public game::IFlyBallEventDelegate {
public:
    engine::Ptr<game::FlyBall> fly;
    std::string touched;  // object name of the ball or centre; empty while flying
    bool spent = false;
    engine::Vec3 stoppedAt;
    int wallTouches = 0;

    void OnFlyBallHitBall(engine::GameObject* hitBall, engine::Vec3) override { Stop(hitBall->name()); }
    void OnFlyballHitCenter(engine::GameObject* center, engine::Vec3) override {
        Stop(center->name());
        if (fly) fly->mVelocity = {};
    }
    void OnFlyballHitWall(engine::GameObject* wall, int count) override {
        wallTouches = count;
        const std::string& n = wall->name();
        if (count > 9 || n.find("Bottom") != std::string::npos) {
            spent = true;
            if (fly) fly->mVelocity = {};
        } else if (n.find("Top") != std::string::npos) {
            fly->mVelocity.y = -fly->mVelocity.y;
        } else {
            fly->mVelocity.x = -fly->mVelocity.x;
        }
    }

private:
    void Stop(const std::string& name) {
        touched = name;
        if (fly) stoppedAt = fly->transform()->position();
    }
};

// A headless field on the 640 × 960 reference screen: camera, the four walls, plain 40 px ball art,
// the ball templates and an empty centre at `centre`.
class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Screen::SetSize(640, 960);
        game::Ball::ResetSpriteCaches();
        for (int v = 0; v < game::kColorTypeCount; ++v)
            engine::Resources::Store<engine::Texture>(
                "Balls/" + std::string(game::ColorTypeName(static_cast<game::EColorType>(v))), Disc(40));
        for (const char* name : {"Balls/Stone", "Balls/Bomb", "Balls/Ice", "Balls/IcyBomb"})
            engine::Resources::Store<engine::Texture>(name, Disc(40));
        for (int v = 1; v < game::kColorTypeCount; ++v) {
            const std::string colour(game::ColorTypeName(static_cast<game::EColorType>(v)));
            for (int f = 0; f < game::Ball::kSplitFrameCount; ++f)
                engine::Resources::Store<engine::Texture>("Balls/Split_" + colour + "_" + std::to_string(f), Disc(40));
            for (int f = 0; f < game::Ball::kChangingFrameCount; ++f)
                engine::Resources::Store<engine::Texture>("Balls/Changing_" + colour + "_" + std::to_string(f), Disc(40));
        }
        engine::Resources::Store<engine::Texture>("Center/Center", Disc(120));
        scenes::RegisterBallPrefabs();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        auto* wallsObject = engine::GameObject::Create("Walls");
        wallsObject->AddComponent<game::Walls>()->CreateWallBodies(wallsObject->transform());
    }
    void TearDown() override {
        lattice.reset();
        engine::Engine::Shutdown();
        engine::Resources::ClearCache();
        game::Ball::ResetSpriteCaches();
    }

    static std::shared_ptr<engine::Texture> Disc(int px) {
        auto tex = engine::Texture::Create(px, px);
        tex->Fill(engine::Color::White());
        return tex;
    }

    void MakeMap(engine::Vec3 centre) {
        auto* go = engine::GameObject::Create("GameMap");
        map = go->AddComponent<game::GameMap>();
        map->InitEmptyMap("1", centre);
        map->mRandColorList = {game::EColorType::Red};
        lattice = std::make_unique<levelcheck::Lattice>(*map);
    }
    void Put(int layer, int phase, int index, game::EColorType color, game::EBallType type = game::EBallType::Color) {
        ASSERT_NE(map->CreateANewBall(type, color, layer, phase, index), nullptr);
    }
    // Every slot of the layers in [from, to] with `color`, except those already taken.
    void Fill(int from, int to, game::EColorType color) {
        for (int l = from; l <= to; ++l)
            for (int p = 0; p < 6; ++p)
                for (int i = 0; i <= l + 1; ++i)
                    if (!map->GetBall(l, p, i)) Put(l, p, i, color);
    }
    levelcheck::FieldModel Model(int stars = 0) {
        engine::Engine::Step(kFrame);  // let the new colliders into the physics world
        levelcheck::FieldModel m = levelcheck::FieldModel::FromField(*map, *lattice, kLaunch);
        m.stars = stars;
        return m;
    }

    // Fires a real flying ball from the launch point along `dir` and steps until it stops.
    StopReceiver FireReal(engine::Vec2 dir) {
        StopReceiver r;
        engine::GameObject* go = engine::Resources::Instantiate("BallPrefabs/Ball");
        go->SetName("FlyBall");
        auto* ball = go->GetComponent<game::Ball>();
        ball->SetBallType(game::EBallType::Color, game::EColorType::Red);
        ball->mIsFlyBall = true;
        auto* fly = go->AddComponent<game::FlyBall>();
        fly->StartFly({kLaunch.x, kLaunch.y, 0}, {kLaunch.x + dir.x, kLaunch.y + dir.y, 0}, &r);
        r.fly = fly;
        for (int i = 0; i < 600 && r.touched.empty() && !r.spent; ++i) engine::Engine::Step(kFrame);
        // The receiver is about to go out of scope: the ball must never call it again.
        fly->mVelocity = {};
        fly->SetDelegate(nullptr);
        engine::Object::Destroy(go);
        engine::Engine::Step(kFrame);
        return r;
    }

    game::GameMap* map = nullptr;
    std::unique_ptr<levelcheck::Lattice> lattice;
};

}  // namespace lctest
