#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/IFlyBallEventDelegate.h"
#include "game/shooting/Walls.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace shoottest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBall = 0.4f;  // 40 px ball art

inline std::shared_ptr<engine::Texture> Disc(int px) {
    auto tex = engine::Texture::Create(px, px);
    tex->Fill(engine::Color::White());
    return tex;
}

// Plain 40 px ball art for every colour and a 120 px centre, so that the tests need no generated art.
inline void StoreArt() {
    for (int v = 0; v < game::kColorTypeCount; ++v)
        engine::Resources::Store<engine::Texture>("Balls/" + std::string(game::ColorTypeName(static_cast<game::EColorType>(v))),
                                                  Disc(40));
    for (const char* name : {"Balls/Stone", "Balls/Bomb", "Balls/Ice", "Balls/IcyBomb"})
        engine::Resources::Store<engine::Texture>(name, Disc(40));
    engine::Resources::Store<engine::Texture>("Center/Center", Disc(120));
    for (const char* name : {"Shooter/Launcher", "Shooter/LaserOn", "Shooter/QueueTray", "Shooter/QueueSlot",
                             "Shooter/AimLine", "Shooter/AimDot"})
        engine::Resources::Store<engine::Texture>(name, Disc(16));
}

// Records what a flying ball reports and answers like the play state does at walls.
class RecordingReceiver : public game::IFlyBallEventDelegate {
public:
    struct Report {
        enum Kind { HitBall, HitWall, HitCenter } kind;
        std::string object;
        int count = 0;
        engine::Vec3 dir;
        engine::Vec3 flyBallPos;
    };
    std::vector<Report> reports;
    bool reverseAtWalls = true;
    engine::Ptr<engine::GameObject> flyBall;  // whose velocity is reversed and position recorded

    void OnFlyBallHitBall(engine::GameObject* hitBall, engine::Vec3 flyDir) override {
        reports.push_back({Report::HitBall, hitBall->name(), 0, flyDir, Pos()});
    }
    // As the play state: turn round at the top and the sides.
    void OnFlyballHitWall(engine::GameObject* hitWall, int count) override {
        reports.push_back({Report::HitWall, hitWall->name(), count, {}, Pos()});
        auto* fly = flyBall ? flyBall->GetComponent<game::FlyBall>() : nullptr;
        if (!fly || !reverseAtWalls) return;
        const std::string& n = hitWall->name();
        if (n.find("Top") != std::string::npos) fly->mVelocity.y = -fly->mVelocity.y;
        else if (n.find("Left") != std::string::npos || n.find("Right") != std::string::npos)
            fly->mVelocity.x = -fly->mVelocity.x;
    }
    void OnFlyballHitCenter(engine::GameObject* center, engine::Vec3 flyDir) override {
        reports.push_back({Report::HitCenter, center->name(), 0, flyDir, Pos()});
    }
    int Count(Report::Kind kind) const {
        int n = 0;
        for (const auto& r : reports) n += r.kind == kind;
        return n;
    }

private:
    engine::Vec3 Pos() const { return flyBall ? flyBall->transform()->position() : engine::Vec3{}; }
};

// A headless loop on the 640 × 960 reference screen with the main camera, the four walls along its
// edges, the ball art and the ball templates.
class ShootingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::Screen::SetSize(640, 960);
        game::Ball::ResetSpriteCaches();
        StoreArt();
        scenes::RegisterBallPrefabs();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        wallsObject = engine::GameObject::Create("Walls");
        walls = wallsObject->AddComponent<game::Walls>();
        walls->CreateWallBodies(wallsObject->transform());
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        engine::Resources::ClearCache();
        game::Ball::ResetSpriteCaches();
    }

    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    static void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-3f))); }

    // A field ball placed by hand: a circle of one ball diameter on layer "Ball".
    static game::Ball* HandBall(engine::Vec3 pos, const char* name = "FieldBall") {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(engine::Layers::Define("Ball"));
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::CircleCollider>()->SetRadius(kBall * 0.5f);
        return go->AddComponent<game::Ball>();
    }
    static engine::GameObject* HandCentre(engine::Vec3 pos, float radius = 1.5f * kBall) {
        auto* go = engine::GameObject::Create("BallCenter");
        go->SetLayer(engine::Layers::Define("BallCenter"));
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        return go;
    }

    // A field with an empty centre at `pos`, as the play state makes it.
    static game::GameMap* MakeMap(engine::Vec3 pos) {
        auto* go = engine::GameObject::Create("GameMap");
        auto* map = go->AddComponent<game::GameMap>();
        map->InitEmptyMap("1", pos);
        map->mRandColorList = {game::EColorType::Red};
        return map;
    }

    // Screen pixels of a world point.
    engine::Vec3 ScreenOf(engine::Vec3 world) const { return camera->WorldToScreenPoint(world); }

    engine::Camera* camera = nullptr;
    engine::GameObject* wallsObject = nullptr;
    game::Walls* walls = nullptr;
};

}  // namespace shoottest
