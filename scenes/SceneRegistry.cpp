#include "scenes/SceneRegistry.h"

#include "engine/core/SceneManager.h"
#include "scenes/showcase/ShowcaseScene.h"

void SceneRegistry::RegisterAll() { engine::SceneManager::RegisterScene("Showcase", ShowcaseScene::Build); }

std::string SceneRegistry::FirstScene(int /*level*/) { return "Showcase"; }
