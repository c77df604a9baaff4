/*
 * Loads the start scene when the global root object cannot be found at start.
 */
#include "game/flow/AutoReturnStartScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace game {

void AutoReturnStartScene::Start() {
    if (!engine::GameObject::Find(kGlobalRootName)) engine::SceneManager::LoadScene(kStartScene);
}

}  // namespace game
