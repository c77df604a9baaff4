/*
 * Sets up the start scene in a fixed order: global objects first, so the managers exist before the
 * logos, music and StartMgr are created.
 */
#include "scenes/start/StartScene.h"

#include "engine/core/GameObject.h"
#include "game/flow/StartMgr.h"
#include "game/scene/LogoPlayer.h"
#include "scenes/SceneCamera.h"
#include "scenes/start/GlobalObjects.h"
#include "scenes/start/LogoMusic.h"

void StartScene::Build() {
    GlobalObjects::Ensure();
    SceneCamera::Create();
    game::LogoPlayer::Create();
    LogoMusic::Build();
    engine::GameObject::Create("StartMgr")->AddComponent<game::StartMgr>();
}
