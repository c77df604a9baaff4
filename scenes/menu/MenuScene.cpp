/*
 * Assembles the menu scene in one pass, each step using what the earlier ones made. The camera and
 * the machine's transform travel to the two screen builders in a MenuSceneParts, and the screens
 * come back as state and UI pointers. Those pointers then connect the task canvas, the state
 * machine and the extras, so both screens must be built before any of these.
 */
#include "scenes/menu/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "game/flow/AutoReturnStartScene.h"
#include "engine/ui/KeyNavigation.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/levelmap/LevelIcon.h"
#include "game/levelmap/Menu_Level.h"
#include "game/ui/SpriteButton.h"
#include "game/items/ShopMgr.h"
#include "game/tasks/GuideMgr.h"
#include "scenes/SceneCamera.h"
#include "scenes/SceneInput.h"
#include "scenes/menu/LevelMapScreen.h"
#include "scenes/menu/MainMenuScreen.h"
#include "scenes/menu/TaskCanvasBuilder.h"
#include "scenes/menu/MenuExtras.h"

using namespace engine;
using namespace game;

namespace {

// The shop opens over both screens.
Transform* BuildShop(Camera* camera) {
    Canvas* front = UI::CreateCanvas("FrontCanvas", CanvasRenderMode::ScreenSpaceCamera);
    front->SetWorldCamera(camera);
    // Nearer the camera than the task canvas, which sits at 3, so the shop covers the task windows
    // too.
    front->SetPlaneDistance(1.0f);
    ShopMgr::Create(front->transform());
    return front->transform();
}

}  // namespace

void MenuScene::Build() {
    GameObject::Create("AutoReturnStartScene")->AddComponent<AutoReturnStartScene>();
    MenuSceneParts parts;
    parts.camera = SceneCamera::Create();
    // On the map, keys start from the level to play next.
    SceneInput::Ensure()->m_FirstTarget = []() -> Component* {
        Menu_Level* map = Menu_Level::mInstance;
        if (!map || !map->gameObject()->activeInHierarchy()) return nullptr;
        // With level 7 passed, the icon of level 8 is tried first; if 8 has no icon, as after the
        // last level, 7 is taken. With neither, no target is given.
        auto it = map->mLevelIconDic.find(GlobalData::sCurPassedLevel + 1);
        if (it == map->mLevelIconDic.end()) it = map->mLevelIconDic.find(GlobalData::sCurPassedLevel);
        return it != map->mLevelIconDic.end() && it->second ? it->second->GetComponent<SpriteButton>() : nullptr;
    };

    GameObject* machineObj = GameObject::Create("MenuMgr");
    parts.machine = machineObj->transform();
    MainMenuScreen main = MainMenuScreen::Build(parts);
    LevelMapScreen map = LevelMapScreen::Build(parts);

    scenes::TaskCanvasBuilder::BuildIntoMenu(parts.camera, main.uiRoot->transform(), main.state, map.state);

    auto* menu = machineObj->AddComponent<MenuMgr>();
    menu->mStartupStateName = MenuMgr::kMainMenuState;
    menu->m_SubStateUIs = {main.uiRoot, map.uiRoot};

    // The extras put the help panel and the rating prompt on this canvas, so it has to come first.
    Transform* front = BuildShop(parts.camera);
    MenuExtras::AddToMainMenu(main.state, main.uiRoot->transform(), front);
    MenuExtras::AddToLevelMap(map.state->transform()->Find("LevelMap"), map.state->m_CurLevelGlow.get());
    MenuExtras::AddToScene(main.state, front);
    GuideMgr::Create();
}
