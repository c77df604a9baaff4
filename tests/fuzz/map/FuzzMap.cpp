// Map texts from arbitrary bytes, through the whole load: parse, centre, colour list and balls.
// Whatever loads must leave a field whose queries work.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "scenes/prefabs/BallPrefabs.h"

namespace {

game::GameMap* Setup() {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine::Init({.headless = true});
    engine::Resources::Store<engine::Texture>("Balls/Rand", engine::Texture::Create(40, 40));
    scenes::RegisterBallPrefabs();
    StaticData::LevelData level;
    level.mID = 1;
    level.mBallColorCount = 4;
    StaticData::StaticDataMgr::mInstance().mLevelDataMap.Add(level);
    return engine::GameObject::Create("GameMap")->AddComponent<game::GameMap>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static game::GameMap* map = Setup();
    map->LoadMapText("1", std::string(reinterpret_cast<const char*>(data), size));
    (void)map->GetUnlinkedBalls();
    (void)map->GetBallsColorList();
    (void)map->CreateSnapshot();
    map->OnNewTurn();
    engine::Engine::Step(1.0f / 60.0f);
    return 0;
}
