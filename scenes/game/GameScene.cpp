#include "scenes/game/GameScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/audio/SoundMgr.h"
#include "game/flow/AutoReturnStartScene.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GS_Ready.h"
#include "game/flow/GS_Result.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemBtn.h"
#include "game/items/ItemMgr.h"
#include "game/items/ShopMgr.h"
#include "game/items/UseItemTip.h"
#include "game/scene/DisplayPrefabs.h"
#include "game/scene/FishMgr.h"
#include "game/scene/SceneBg.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdsManager.h"
#include "game/services/GameCenterMgr.h"
#include "game/tasks/GuideMgr.h"
#include "game/tasks/TipOf3Stars.h"
#include "game/tasks/UnlockMgr.h"
#include "game/ui/ScreenLabel.h"
#include "game/ui/UIAdapter.h"
#include "game/services/UmengMgr.h"
#include "game/shooting/ShooterBuilder.h"
#include "game/shooting/Shooter.h"
#include "game/shooting/Walls.h"
#include "scenes/SceneCamera.h"
#include "scenes/SceneInput.h"
#include "scenes/game/EffectLibraryWiring.h"
#include "scenes/game/GameMenuBuilder.h"
#include "scenes/game/PlayControlsBuilder.h"

using namespace engine;
using namespace game;

namespace {

// The play panels lie between the level background (z 10) and the field (z 0).
constexpr float kPanelPlaneDistance = 18.0f;
constexpr float kFrontPlaneDistance =
    (ScreenSwitchBlackout::kOverlayPlaneDistance + ScreenSwitchBlackout::kScreenPlaneDistance) * 0.5f;
// Room kept under the upper panel for the score bar, in reference pixels.
constexpr float kScoreBarBand = 56.0f;
constexpr Color kPanelText{1.0f, 0.97f, 0.86f, 1.0f};
// The waiting balls' tray sits between the cannon and the laser button, clear of both.
constexpr float kFirstTraySlotX = 1.08f;

Text* PanelLabel(const char* name, Transform* parent, Vec2 anchoredPos, int size) {
    Text* text = UI::CreateText(name, parent, "", size, kPanelText);
    auto* rect = text->gameObject()->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(anchoredPos);
    rect->SetSizeDelta({220, 60});
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetBold(true);
    return text;
}

// A panel along the top or bottom edge, stretched across the canvas (wider than the art on screens
// wider than the reference).
Image* PanelImage(const char* name, Transform* parent, const char* sprite, float edge) {
    Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    image->SetNativeSize();
    auto* rect = image->gameObject()->GetComponent<RectTransform>();
    const float height = rect->sizeDelta().y;
    rect->SetAnchors({0, edge}, {1, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, height});
    image->SetRaycastTarget(false);
    return image;
}

// A root for world objects that belong to a screen edge, as the panels do: UIAdapter scales it (and so
// its children's distances to the edge) with the screen's width.
Transform* EdgeAnchor(const char* name, float edgeY) {
    GameObject* anchor = GameObject::Create(name);
    anchor->transform()->SetPosition({0, edgeY, 0});
    return anchor->transform();
}

void AdaptEdgeAnchor(Transform* anchor) { anchor->gameObject()->AddComponent<UIAdapter>(); }

// The level background covers the whole view: on a screen wider than the reference it grows with the
// width (on taller ones the height already covers it).
void CoverScreen(GameObject* background) {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float s = std::max(1.0f, aspect / UIAdapter::initialScreenRatio);
    background->transform()->SetLocalScale({s, s, 1});
}

Button* PanelButton(const char* name, Transform* parent, const char* sprite, Vec2 pos) {
    Image* image = UI::CreateImage(name, parent, Resources::Load<Sprite>(sprite));
    image->SetNativeSize();
    auto* rect = image->gameObject()->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(rect->sizeDelta() * 0.7f);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    return button;
}

struct Panels {
    GameObject* up = nullptr;
    GameObject* down = nullptr;
    GameObject* playTop = nullptr;  // the panel and the score bar's band: the top wall goes under it
    float playTopHeight = 0;        // reference pixels
    Canvas* canvas = nullptr;
    Text* levelNumber = nullptr;
    Text* totalStars = nullptr;
    Button* returnBtn = nullptr;
    Button* shopBtn = nullptr;
    UseItemTip* spinTip = nullptr;
    UseItemTip* laserTip = nullptr;
    Button* spinBtn = nullptr;
    Button* laserBtn = nullptr;
};

// Lock ids of the item locks in the lock table.
constexpr uint16_t kSpinLockID = 2;
constexpr uint16_t kLaserLockID = 3;
constexpr int kTipShowCount = 2;

// The two item buttons at the sides of the lower panel, each with the bubble that says why it cannot be used.
void BuildItemButtons(Panels& p, Transform* downPanel) {
    struct ItemSlot {
        const char* name;
        uint16_t item;
        uint16_t lock;
        const char* icon;
        const char* tip;
        float x;
    };
    for (const ItemSlot& slot : {ItemSlot{"SpinItem", ItemMgr::SpinItemID, kSpinLockID, "Items/Spin_Small", "使用旋转道具提示", -240},
                             ItemSlot{"LaserItem", ItemMgr::LaserItemID, kLaserLockID, "Items/Laser_Small", "使用激光道具提示", 240}}) {
        ItemBtn* btn = ItemBtn::Create(slot.name, downPanel, slot.item, slot.lock, slot.icon);
        // The whole button moves (its frame with it), not only the picture inside it.
        RectTransform::Of(btn->transform()->parent()->gameObject())->SetAnchoredPosition({slot.x, 0});
        UseItemTip* tip = UseItemTip::Create(std::string(slot.name) + "Tip", downPanel, slot.tip, kTipShowCount);
        tip->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({slot.x * 0.55f, 140});
        btn->m_ItemTip = tip;
        (slot.item == ItemMgr::SpinItemID ? p.spinTip : p.laserTip) = tip;
        (slot.item == ItemMgr::SpinItemID ? p.spinBtn : p.laserBtn) = btn->GetComponent<Button>();
    }
}

// The interface layer in front of the field: the upper panel with the level number and the player's
// stars, and the lower panel behind the shooter.
Panels BuildPanels(Camera* camera) {
    Panels p;
    p.canvas = UI::CreateCanvas("PanelCanvas", CanvasRenderMode::ScreenSpaceCamera);
    p.canvas->SetWorldCamera(camera);
    p.canvas->SetPlaneDistance(kPanelPlaneDistance);
    Transform* root = p.canvas->transform();

    Image* up = PanelImage("UpPanel", root, "UI/TopPanel", 1.0f);
    p.up = up->gameObject();
    Transform* upT = p.up->transform();
    p.playTopHeight = GameScene::PlayAreaTopHeight();
    RectTransform* band = UI::CreateElement("PlayAreaTop", root);
    band->SetAnchors({0, 1}, {1, 1});
    band->SetPivot({0.5f, 1});
    band->SetAnchoredPosition({0, 0});
    band->SetSizeDelta({0, p.playTopHeight});
    p.playTop = band->gameObject();
    Image* star = UI::CreateImage("StarIcon", upT, Resources::Load<Sprite>("UI/StarFull_Small"));
    star->SetNativeSize();
    star->SetRaycastTarget(false);
    star->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({-250, 8});
    p.totalStars = PanelLabel("TotalStarText", upT, {-120, 8}, 30);
    p.totalStars->SetAlignment(TextAnchor::MiddleLeft);
    ScreenLabel("LevelCaption", upT, "LEVEL", "关卡", 20, kPanelText, {0, 26}, {220, 60}, true);
    p.levelNumber = PanelLabel("LevelNumber", upT, {0, -6}, 38);
    p.returnBtn = PanelButton("ReturnBtn", upT, "UI/Btn_Back", {250, 8});
    p.shopBtn = PanelButton("ShopBtn", upT, "UI/Btn_Shop", {160, 8});

    Image* down = PanelImage("DownPanel", root, "UI/DownPanel", 0.0f);
    p.down = down->gameObject();
    BuildItemButtons(p, p.down->transform());
    return p;
}

GameObject* BuildLogic(const Panels& panels, GameObject* sceneBg, Walls* walls, Camera* camera, GameObject* scoreBar) {
    GameObject* logicObj = GameObject::Create("GameLogic");
    GameObject* readyObj = GameObject::Create("Ready", logicObj->transform());
    auto* ready = readyObj->AddComponent<GS_Ready>();
    ready->mStateName = "Ready";
    ready->m_SceneBg = sceneBg;
    ready->m_TotalStarText = panels.totalStars->gameObject();
    ready->m_LevelNumber = panels.levelNumber->gameObject();

    GameObject* gameObj = GameObject::Create("Game", logicObj->transform());
    auto* play = gameObj->AddComponent<GS_Game>();
    play->mStateName = "Game";
    play->m_SceneBg = sceneBg->GetComponent<SceneBg>();
    play->m_UpPanelUI = panels.up;
    play->m_DownPanelUI = panels.down;
    play->m_Walls = walls;
    play->m_UseSpinTip = panels.spinTip;
    play->m_UseLaserTip = panels.laserTip;
    play->m_SpinItemBtn = panels.spinBtn;
    play->m_LaserItemBtn = panels.laserBtn;
    panels.returnBtn->onClick().AddListener(play, [play] { play->OnReturnBtn(); });
    panels.shopBtn->onClick().AddListener(play, [play] { play->OnShopBtn(); });

    GameObject* resultObj = GameObject::Create("Result", logicObj->transform());
    auto* result = resultObj->AddComponent<GS_Result>();
    result->mStateName = "Result";
    result->m_Win_NeedToCloseObjs = {panels.up, panels.down, scoreBar};
    result->BuildScreens(camera);

    auto* logic = logicObj->AddComponent<GameLogic>();
    logic->mStartupStateName = "Ready";
    return logicObj;
}

}  // namespace

float GameScene::PlayAreaTopHeight() {
    auto panel = Resources::Load<Sprite>("UI/TopPanel");
    return (panel ? panel->rect().h : 0) + kScoreBarBand;
}

void GameScene::Build() {
    for (const char* layer : {"Wall", "Ball", "BallCenter", "FlyBall"}) Layers::Define(layer);
    GameObject::Create("AutoReturnStartScene")->AddComponent<AutoReturnStartScene>();
    Camera* camera = SceneCamera::Create();
    // Keys and the controller work the interface only while play does not take them.
    SceneInput::Ensure()->m_Suspended = [] {
        if (ScreenSwitchBlackout::IsShowing()) return true;
        return GS_Game::mInstance && GS_Game::mInstance->ClaimsKeys();
    };
    PlayControlsBuilder::Build();

    BuildEffectLibrary();

    GameObject* sceneBg = GameObject::Create("SceneBg");
    sceneBg->AddComponent<SceneBg>();
    CoverScreen(sceneBg);

    Panels panels = BuildPanels(camera);

    GameObject* wallsObj = GameObject::Create("Walls");
    auto* walls = wallsObj->AddComponent<Walls>();
    walls->CreateWallBodies(wallsObj->transform());
    walls->m_UIUpPanel = panels.playTop;
    walls->m_UIPanelCanvas = panels.canvas->gameObject();

    // The shooter sits in the lower panel and the score bar in its band under the upper panel, in front
    // of the field; both are laid out on the reference screen and then follow their edge.
    const float halfHeight = Screen::kReferenceHeight / 200.0f;
    Transform* bottom = EdgeAnchor("BottomEdge", -halfHeight);
    ShooterLayout shooterLayout;
    shooterLayout.firstTraySlot.x = kFirstTraySlotX;
    walls->m_Launcher = ShooterBuilder::Build(bottom, shooterLayout)->gameObject();
    AdaptEdgeAnchor(bottom);

    Transform* top = EdgeAnchor("TopEdge", halfHeight);
    GameObject* scoreBar = DisplayPrefabs::MakeScoreBar();
    scoreBar->transform()->SetParent(top);
    float barY = halfHeight - (panels.playTopHeight - kScoreBarBand * 0.5f) / 100.0f;
    scoreBar->transform()->SetPosition({0, barY, -1});
    AdaptEdgeAnchor(top);

    GameObject* fishObj = GameObject::Create("FishMgr");
    auto* fish = fishObj->AddComponent<FishMgr>();
    fish->m_FishPrefab = [] { return DisplayPrefabs::MakeCenterFish(); };

    GameObject* logic = BuildLogic(panels, sceneBg, walls, camera, scoreBar);

    // The shop and the in-game menu open over the play screen and the result screens (the shop also
    // opens from a loss), under the guides and tips that explain them, and under the curtain.
    Canvas* front = UI::CreateCanvas("FrontCanvas", CanvasRenderMode::ScreenSpaceCamera);
    front->SetWorldCamera(camera);
    front->SetPlaneDistance(kFrontPlaneDistance);
    ShopMgr::Create(front->transform());
    GameMenuBuilder::Build(panels.up->transform(), front->transform(), logic);
    GuideMgr::Create();
    TipOf3Stars::Create();
}
