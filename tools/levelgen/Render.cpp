/*
 * Draws one map to a PNG by building a small play scene in a headless engine. The order matters:
 * engine, screen size and resource root come first, then the software renderer, the data tables
 * and ball prefabs, and only then the scene objects and the map. Engine, tables, resources and
 * ball sprites are process-wide state, so they are cleared or shut down again at the end, and the
 * caller gets the captured warnings as text.
 */
#include "tools/levelgen/Render.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace levelgen {

bool RenderLevel(const RenderRequest& request, std::string& log) {
    engine::Engine::Init({.headless = true});
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    engine::Resources::SetRoot(request.resourceDir);
    game::Ball::ResetSpriteCaches();
    bool ok = engine::RenderSystem::Init(engine::RenderMode::Software, engine::Screen::kReferenceWidth,
                                         engine::Screen::kReferenceHeight);
    if (!ok) {
        log += "the software renderer could not start\n";
        engine::Engine::Shutdown();
        return false;
    }
    // Capture starts before the tables load, so their warnings reach the caller along with those
    // of the map.
    engine::LogCapture cap;
    auto& data = StaticData::StaticDataMgr::mInstance();
    data.Clear();
    data.LoadData();
    scenes::RegisterBallPrefabs();

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    // The walls at the reference screen's edges, as the play scene sets them up.
    const struct {
        const char* name;
        engine::Vec3 pos;
    } walls[] = {{"WallLeft", {-3.2f, 0, 0}}, {"WallRight", {3.2f, 0, 0}}, {"WallTop", {0, 4.8f, 0}}, {"WallBottom", {0, -4.8f, 0}}};
    for (const auto& w : walls) {
        auto* obj = engine::GameObject::Create(w.name);
        obj->SetTag("Wall");
        obj->transform()->SetPosition(w.pos);
    }
    // A level without a table row, or a background sprite that does not load, just leaves the
    // picture without a background.
    if (data.mLevelDataMap.ContainsKey(static_cast<uint16_t>(request.level))) {
        const std::string bg = data.mLevelDataMap[static_cast<uint16_t>(request.level)].mMapName;
        if (auto sprite = engine::Resources::Load<engine::Sprite>("Backgrounds/" + bg)) {
            auto* obj = engine::GameObject::Create("Background");
            // The camera stands at z = -10, so z = 10 puts the background behind the walls at z =
            // 0.
            obj->transform()->SetPosition({0, 0, 10});
            obj->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
        }
    }

    auto* map = engine::GameObject::Create("GameMap")->AddComponent<game::GameMap>();
    map->LoadMapText(std::to_string(request.level), request.mapText);
    // Thirty steps of 1/60 s are half a second of game time.
    for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 60.0f);  // ice fades in, overlays run
    ok = engine::RenderSystem::Screenshot(request.pngPath);
    if (!ok) log += request.pngPath + ": the screenshot failed\n";
    // Load messages do not change ok: a map with warnings still returns true with a non-empty log.
    // The lines are read before the teardown, so its messages are not included.
    for (const auto& line : cap.Lines())
        if (line.level != engine::LogLevel::Info) log += line.text + "\n";

    data.Clear();
    engine::RenderSystem::Shutdown();
    engine::Engine::Shutdown();
    engine::Resources::ClearCache();
    game::Ball::ResetSpriteCaches();
    return ok;
}

}  // namespace levelgen
