/*
 * Registers prefabs and scene builders under the names used to load them, then offers two ways
 * into a run: Start loads the opening scene, while Boot, ChooseLevel and OpenLevel lead straight
 * to a level. RegisterAll has to come first, since scenes are loaded by name. Boot precedes
 * ChooseLevel, which reads the level table and the progress that the root loads.
 */
#include "scenes/SceneRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/data/StaticDataMgr.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/RunState.h"
#include "game/scene/DisplayPrefabs.h"
#include "scenes/game/GameScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/start/GlobalObjects.h"
#include "scenes/start/StartScene.h"
#include "scenes/prefabs/BallPrefabs.h"

void SceneRegistry::RegisterAll() {
    scenes::RegisterBallPrefabs();
    game::DisplayPrefabs::Register();
    // The centre carries the places where the freed fish gather.
    engine::Resources::RegisterPrefab("BallPrefabs/Center", [] {
        engine::GameObject* center = scenes::MakeCenterPrefab();
        game::DisplayPrefabs::AddFishPlaces(center->transform());
        return center;
    });
    engine::SceneManager::RegisterScene("Start", StartScene::Build);
    engine::SceneManager::RegisterScene("Menu", MenuScene::Build);
    engine::SceneManager::RegisterScene("Game", GameScene::Build);
}

void SceneRegistry::Boot() {
    game::RunState::Reset();
    GlobalObjects::Ensure();
    engine::Engine::Step(0);  // the root starts: progress and tables load
}

void SceneRegistry::Start() { engine::SceneManager::LoadScene("Start"); }

uint16_t SceneRegistry::ChooseLevel(int requested) {
    if (requested > 0) return static_cast<uint16_t>(requested);
    // Starting at 1 keeps the clamp range below valid when the table is empty.
    int highest = 1;
    for (const auto& level : StaticData::StaticDataMgr::mInstance().mLevelDataMap) highest = std::max<int>(highest, level.mID);
    // With 12 levels passed and 40 the highest ID, this gives 13; with 40 passed it stays at 40.
    return static_cast<uint16_t>(std::clamp(game::GlobalData::sCurPassedLevel + 1, 1, highest));
}

void SceneRegistry::OpenLevel(uint16_t level) {
    game::GlobalData::sCurLevel = level;
    game::GameLogic::LoadLevelData(level);
    engine::SceneManager::LoadScene("Game");
}
