/*
 * Creates the one root object that carries the game's run-long managers, or returns the root that
 * is already there. Everything hangs on this object or below it, and DontDestroy is added first.
 * Callers may call Ensure as often as they like, since a root found by name is returned untouched.
 */
#include "scenes/start/GlobalObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundMgr.h"
#include "game/flow/DontDestroy.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemBtn.h"
#include "game/items/ItemMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdsManager.h"
#include "game/services/GameCenterMgr.h"
#include "game/services/UmengMgr.h"
#include "game/tasks/UnlockMgr.h"
#include "scenes/start/TaskServices.h"
#include "game/ui/AutoCollect.h"
#include "game/ui/DynamicObjMgr.h"
#include "game/ui/NoticeBanner.h"
#include "game/ui/ShowFPS.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kCollectInterval = 20.0f;
}

Transform* GlobalObjects::Ensure() {
    if (GameObject* existing = GameObject::Find(kName)) return existing->transform();
    GameObject* root = GameObject::Create(kName);
    root->AddComponent<DontDestroy>();
    root->AddComponent<GlobalConfig>();
    root->AddComponent<EventMgr>();
    root->AddComponent<GlobalData>();
    auto* sound = root->AddComponent<SoundMgr>();
    // The tables are set after the component is added, so code that runs inside AddComponent
    // cannot see them yet.
    sound->m_SfxConfig = SoundMgr::StandardSfxConfig();
    sound->m_BgmConfig = SoundMgr::StandardBgmConfig();
    root->AddComponent<UmengMgr>();
    auto* items = root->AddComponent<ItemMgr>();
    items->m_ItemSprites = ItemMgr::DefaultItemSprites();
    root->AddComponent<AdsManager>();
    root->AddComponent<UnlockMgr>();
    // Item buttons ask about locks through this static hook, which is set only when the root is
    // made.
    ItemBtn::sIsUnlocked = [](uint16_t lockID) { return UnlockMgr::IsUnlocked(lockID); };
    root->AddComponent<GameCenterMgr>();
    root->AddComponent<NoticeBanner>();
    root->AddComponent<DynamicObjMgr>();
    // Scene changes free a lot at once; between them little is freed, so a slow pace is enough.
    root->AddComponent<AutoCollect>()->interval = kCollectInterval;
    ScreenSwitchBlackout::Create(root->transform())->m_SoundEffectRefName = "CurtainClose";
    // TaskServices looks for its object under the path "GlobalObjs/TaskServices", so the root's
    // name and that path must change together.
    scenes::TaskServices::AddTo(root);
    root->AddComponent<ShowFPS>()->mShown = ShowFPS::sShowAtStart;
    return root->transform();
}
