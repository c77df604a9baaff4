#include "scenes/menu/LevelMapScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/levelmap/CC_LevelStarCount.h"
#include "game/levelmap/LevelIcon.h"
#include "game/levelmap/LevelScroller.h"
#include "game/levelmap/LevelSplitLine.h"
#include "game/levelmap/Menu_Level.h"
#include "game/ui/ScreenButton.h"
#include "game/ui/ScreenLabel.h"
#include "game/ui/SpriteButton.h"
#include "game/ui/UIAdapter.h"
#include "scenes/menu/MenuScene.h"

using namespace engine;
using namespace game;

namespace {

constexpr Color kInk{1.0f, 0.97f, 0.86f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.42f, 1.0f};
constexpr float kScreenHalfHeight = Screen::kReferenceHeight / 200.0f;
constexpr float kScreenHeight = 2 * kScreenHalfHeight;
// Depths: the background far back, the routes in front of it, the interface in front of both.
constexpr float kBgZ = 8.0f;
constexpr float kIconsZ = 2.0f;
constexpr float kHudPlaneDistance = 6.0f;
constexpr int kBgScreens = 4;
// Room under the first route for the item counts and the video button.
constexpr float kBottomMargin = 1.3f;
// On the gate's badge: the middle between the lock's right side and the star's left one.
constexpr float kBadgeGapMiddle = 0.03f;
// The soft shadow band at the foot of the top bar's picture, and the colour of its deepest part.
constexpr float kTopBarShadowHeight = 14.0f;
constexpr Color kTopBarBackingColor{0.03f, 0.1f, 0.26f, 1.0f};

std::shared_ptr<Sprite> Art(const std::string& path) { return Resources::Load<Sprite>(path); }

SpriteRenderer* SpriteObject(const std::string& name, Transform* parent, const std::string& sprite, Vec3 local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Art(sprite));
    return sr;
}

TextMesh* WorldText(const std::string& name, Transform* parent, Vec3 local, int size, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    auto* text = go->AddComponent<TextMesh>();
    text->SetFontSize(size);
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);
    text->SetBold(true);
    text->SetColor(color);
    // One font pixel is one screen pixel at scale 1.
    text->SetCharacterSize(0.1f);
    return text;
}

GameObject* Marker(const char* name, Transform* parent, float y) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({0, y, 0});
    return go;
}

// Where icon n (0..9) of route r sits: a path that winds from side to side as it climbs, mirrored on
// every other route so that the routes join into one trail.
Vec3 IconPlace(int route, int n) {
    static constexpr Vec2 kPath[LevelIcon::kLevelsPerRoute] = {{0.0f, 0.6f},  {1.3f, 1.2f},  {2.1f, 2.1f}, {0.9f, 2.8f},
                                                              {-0.6f, 3.3f}, {-2.0f, 3.9f}, {-1.5f, 5.0f}, {0.0f, 5.6f},
                                                              {1.6f, 6.1f},  {1.9f, 7.3f}};
    const Vec2 p = kPath[static_cast<size_t>(std::clamp(n, 0, LevelIcon::kLevelsPerRoute - 1))];
    return {route % 2 == 0 ? -p.x : p.x, p.y, 0};
}

int HighestLevel() {
    int highest = 0;
    for (const auto& level : StaticData::StaticDataMgr::mInstance().mLevelDataMap) highest = std::max<int>(highest, level.mID);
    return std::min(highest, GlobalData::sMaxLevelCnt);
}

bool LevelInTable(int level) {
    return StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(static_cast<uint16_t>(level));
}

void BuildIcon(Transform* route, int r, int n, int level, GameObject* handler) {
    const Vec3 place = IconPlace(r, n);
    SpriteRenderer* sr = SpriteObject("Level_" + std::to_string(n + 1), route, "LevelMap/LevelIcon_Normal", place);
    GameObject* go = sr->gameObject();
    auto* icon = go->AddComponent<LevelIcon>();
    icon->levelNumber = level;
    icon->normalLevelIcon = Art("LevelMap/LevelIcon_Normal");
    icon->greyLevelIcon = Art("LevelMap/LevelIcon_Grey");
    icon->CurLevelIcon = Art("LevelMap/LevelIcon_Current");
    for (int s = 0; s < 4; ++s) icon->starsSprites[static_cast<size_t>(s)] = Art("LevelMap/Stars_" + std::to_string(s));
    // The icon sets the number's scale (0.1 for one digit) and place by the number of digits.
    TextMesh* number = WorldText("Number", go->transform(), {0, 0.29f, -0.01f}, 28, kInk);
    number->SetCharacterSize(1.0f);
    number->SetAnchor(TextAnchor::UpperCenter);
    icon->levelNumberText = number;
    icon->stars = SpriteObject("Stars", go->transform(), "LevelMap/Stars_0", {0, -0.5f, -0.02f});
    auto* button = go->AddComponent<game::SpriteButton>();
    button->handlerObj = handler;
    button->onClickedMsg = "OnLevelIconClick";
}

// Pearls along the path from one icon to the next.
void BuildPath(Transform* route, Vec3 from, Vec3 to) {
    constexpr int kDots = 3;
    for (int d = 1; d <= kDots; ++d) {
        const float t = static_cast<float>(d) / (kDots + 1);
        Vec3 p = from + (to - from) * t;
        p.z = 0.05f;
        SpriteObject("PathDot", route, "LevelMap/RouteDot", p);
    }
}

void BuildSplitLine(Transform* route) {
    SpriteRenderer* sr = SpriteObject("SplitLine", route, "LevelMap/SplitLine", {0, LevelMapScreen::kRouteHeight - 0.8f, -0.03f});
    auto* line = sr->gameObject()->AddComponent<LevelSplitLine>();
    // The badge goes with the count: a gate without a count to show is an open gap in the rope. The
    // count sits in the middle of the room between the badge's lock and star, where three digits fit.
    TextMesh* count = WorldText("StarCount", sr->transform(), {kBadgeGapMiddle, 0.0f, -0.02f}, 26, kGold);
    SpriteObject("Badge", count->transform(), "LevelMap/GateBadge", {-kBadgeGapMiddle, 0.0f, 0.01f});
    line->m_StarCountText = count;
    TextMesh* tip = WorldText("Tip", sr->transform(), {0, 0.46f, -0.01f}, 20, kInk);
    tip->SetText(StaticData::StringMgr::IsChinese() ? "收集星星，开启新航线" : "Collect stars to open the next route");
    tip->SetBold(false);
    line->m_Tip_En = tip->gameObject();
}

// A pearl beside the last level of a route that shines only once it has three stars.
void BuildRouteTreasure(Transform* route, Vec3 place, int lastLevel) {
    SpriteRenderer* sr = SpriteObject("ThreeStarPearl", route, "LevelMap/PearlClam",
                                      {place.x > 0 ? place.x - 0.95f : place.x + 0.95f, place.y + 0.1f, -0.02f});
    auto* condition = sr->gameObject()->AddComponent<CC_LevelStarCount>();
    condition->m_LevelID = lastLevel;
    condition->m_EqualsStarCount = 3;
}

Transform* BuildRoutes(Transform* map, GameObject* handler) {
    GameObject* root = GameObject::Create("LevelIconRoot", map);
    root->transform()->SetLocalPosition({0, 0, kIconsZ});
    const int routes = LevelMapScreen::RouteCount();
    const float bottom = -kScreenHalfHeight;
    for (int r = 1; r <= routes; ++r) {
        GameObject* route = GameObject::Create("Route_" + std::to_string(r), root->transform());
        route->transform()->SetLocalPosition(
            {0, bottom + kBottomMargin + static_cast<float>(r - 1) * LevelMapScreen::kRouteHeight, 0});
        for (int n = 0; n < LevelIcon::kLevelsPerRoute; ++n) {
            const int level = n + 1 + LevelIcon::kLevelsPerRoute * (r - 1);
            if (!LevelInTable(level)) continue;
            if (n > 0 && LevelInTable(level - 1)) BuildPath(route->transform(), IconPlace(r, n - 1), IconPlace(r, n));
            BuildIcon(route->transform(), r, n, level, handler);
        }
        BuildSplitLine(route->transform());
        if (LevelInTable(LevelIcon::kLevelsPerRoute * r))
            BuildRouteTreasure(route->transform(), IconPlace(r, LevelIcon::kLevelsPerRoute - 1), LevelIcon::kLevelsPerRoute * r);
    }
    Marker("IconDownEdge", root->transform(), bottom);
    // Above the last gate, room for the top bar.
    Marker("IconUpEdge", root->transform(),
           bottom + kBottomMargin + static_cast<float>(routes) * LevelMapScreen::kRouteHeight + 1.0f);
    return root->transform();
}

// The background climbs from the sea floor to the light in four screens, whatever the number of
// routes: it moves slower than the icons.
Transform* BuildBackground(Transform* map) {
    GameObject* root = GameObject::Create("LevelBgRoot", map);
    root->transform()->SetLocalPosition({0, 0, kBgZ});
    for (int s = 0; s < kBgScreens; ++s)
        SpriteObject("MapBg_" + std::to_string(s), root->transform(), "LevelMap/MapBg_" + std::to_string(s),
                     {0, static_cast<float>(s) * kScreenHeight, 0});
    Marker("BgDownEdge", root->transform(), -kScreenHalfHeight);
    Marker("BgUpEdge", root->transform(), static_cast<float>(kBgScreens) * kScreenHeight - kScreenHalfHeight);
    // A view wider than the reference: the pictures widen to its edges (the height, which scrolls, stays).
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    root->transform()->SetLocalScale({std::max(1.0f, aspect * 1.5f), 1, 1});
    return root->transform();
}

template <typename Fn>
Button* Bind(Button* button, Menu_Level* state, Fn fn) {
    button->onClick().AddListener(state, [state, fn] { (state->*fn)(); });
    return button;
}

// Stretched across the canvas, so a screen wider than the reference has no gap at the sides.
RectTransform* Bar(const char* name, Transform* parent, const char* sprite, Vec2 anchor) {
    Image* image = UI::CreateImage(name, parent, Art(sprite));
    image->SetRaycastTarget(true);  // the bar keeps taps from the map behind it
    auto* rect = RectTransform::Of(image->gameObject());
    image->SetNativeSize();
    const float height = rect->sizeDelta().y;
    rect->SetAnchors({0, anchor.y}, {1, anchor.y});
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, height});
    return rect;
}

// The bar's picture lets a little of what lies behind it through, which suits the still play field
// but not routes scrolling under it: an opaque backing of the bar's own colour goes underneath, down
// to where the bar's shadow starts.
void BuildTopBarBacking(Transform* hud, const RectTransform* bar) {
    Image* backing = UI::CreateImage("TopBarBacking", hud, nullptr, kTopBarBackingColor);
    backing->SetRaycastTarget(false);
    auto* rect = RectTransform::Of(backing->gameObject());
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, bar->sizeDelta().y - kTopBarShadowHeight});
    backing->transform()->SetSiblingIndex(bar->transform()->GetSiblingIndex());
}

void BuildTopBar(Transform* hud, Menu_Level* state) {
    RectTransform* bar = Bar("TopBar", hud, "UI/TopPanel", {0.5f, 1.0f});
    BuildTopBarBacking(hud, bar);
    Transform* top = bar->transform();
    Image* star = UI::CreateImage("StarIcon", top, Art("UI/StarFull_Small"));
    star->SetNativeSize();
    star->SetRaycastTarget(false);
    RectTransform::Of(star->gameObject())->SetAnchoredPosition({-250, 8});
    Text* stars = ScreenLabel("TotalStarText", top, "0", "", 32, kInk, {-150, 8}, {140, 60}, true);
    stars->SetAlignment(TextAnchor::MiddleLeft);
    state->m_StarCountText = stars;
    Bind(ScreenButton("ShareBtn", top, "UI/Btn_Share", {70, 8}, {80, 80}), state, &Menu_Level::OnMenuShareBtn);
    Bind(ScreenButton("ShopBtn", top, "UI/Btn_Shop", {160, 8}, {80, 80}), state, &Menu_Level::OnMenuShopBtn);
    Bind(ScreenButton("ReturnBtn", top, "UI/Btn_Back", {250, 8}, {80, 80}), state, &Menu_Level::OnMenuReturnBtn);
}

// One item's icon with the count the player owns.
Text* ItemCount(const char* name, Transform* parent, const char* icon, Vec2 pos) {
    Image* bg = UI::CreateImage(name, parent, Art("UI/ItemBtnBg"));
    bg->SetNativeSize();
    bg->SetRaycastTarget(true);
    RectTransform::Of(bg->gameObject())->SetAnchoredPosition(pos);
    Image* pic = UI::CreateImage("Icon", bg->transform(), Art(icon));
    pic->SetNativeSize();
    pic->SetRaycastTarget(false);
    Image* badge = UI::CreateImage("Badge", bg->transform(), Art("UI/CountBadge"));
    badge->SetNativeSize();
    badge->SetRaycastTarget(false);
    RectTransform::Of(badge->gameObject())->SetAnchoredPosition({38, -38});
    return ScreenLabel("Count", badge->transform(), "0", "", 20, kInk, {0, 1}, {60, 40}, true);
}

void BuildBottomBar(Transform* hud, Menu_Level* state) {
    RectTransform* bar = UI::CreateElement("BottomBar", hud);
    bar->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({640, 130});
    bar->SetAnchoredPosition({0, 12});
    Transform* b = bar->transform();
    state->m_SpinCount = ItemCount("SpinCount", b, "Items/Spin_Small", {-250, 62});
    state->m_LaserCount = ItemCount("LaserCount", b, "Items/Laser_Small", {-125, 62});
    Button* video = Bind(ScreenButton("WatchAdBtn", b, "UI/Btn_Video", {250, 62}, {104, 104}), state,
                         &Menu_Level::OnClickWatchAdGetItemBtn);
    ScreenLabel("Bonus", video->transform(), "+2", "", 22, kGold, {0, -62}, {100, 30}, true);
    state->m_WatchAdGetItemBtn = video->gameObject();
}

GameObject* BuildHud(Transform* parent, Camera* camera, Menu_Level* state) {
    Canvas* canvas = UI::CreateCanvas("LevelCanvas", CanvasRenderMode::ScreenSpaceCamera, parent);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(kHudPlaneDistance);
    RectTransform* hud = UI::CreateElement("LevelUI", canvas->transform());
    hud->Stretch();
    BuildTopBar(hud->transform(), state);
    BuildBottomBar(hud->transform(), state);
    return hud->gameObject();
}

// A marker that the screen moves onto an icon: its picture sits behind or beside the icon.
GameObject* IconMarker(const char* name, Transform* parent, const char* sprite, Vec3 pictureOffset) {
    GameObject* marker = GameObject::Create(name, parent);
    SpriteObject("Picture", marker->transform(), sprite, pictureOffset);
    return marker;
}

}  // namespace

int LevelMapScreen::RouteCount() {
    return std::max(1, (HighestLevel() + LevelIcon::kLevelsPerRoute - 1) / LevelIcon::kLevelsPerRoute);
}

LevelMapScreen LevelMapScreen::Build(const MenuSceneParts& parts) {
    LevelMapScreen screen;
    GameObject* stateObj = GameObject::Create(MenuMgr::kLevelMapState, parts.machine);
    // Built asleep: the state wakes when the menu first enters it, with every field set by then.
    stateObj->SetActive(false);
    Menu_Level* state = stateObj->AddComponent<Menu_Level>();
    state->mStateName = MenuMgr::kLevelMapState;
    screen.state = state;

    GameObject* map = GameObject::Create("LevelMap", stateObj->transform());
    // Narrower screens than 2:3 see the whole width of the map, a little smaller.
    map->AddComponent<UIAdapter>();
    Transform* bgRoot = BuildBackground(map->transform());
    Transform* iconRoot = BuildRoutes(map->transform(), stateObj);
    // The glow lies behind the current icon; the prompt's pennant stands at its shoulder.
    state->m_CurLevelGlow = IconMarker("CurLevelGlow", map->transform(), "LevelMap/CurLevelGlow", {0, 0, 0.2f});
    state->m_Challenge3StarsSign = IconMarker("Challenge3StarsSign", map->transform(), "LevelMap/Challenge3Stars", {0.42f, 0.4f, 0});
    screen.uiRoot = BuildHud(stateObj->transform(), parts.camera, state);
    state->m_UIRoot = screen.uiRoot;

    // Made after the icons, so the icons hear a release before the scroller does.
    auto* scroller = GameObject::Create("LevelScroller", map->transform())->AddComponent<LevelScroller>();
    scroller->m_LevelIconRoot = iconRoot;
    scroller->m_IconUpEdge = iconRoot->Find("IconUpEdge");
    scroller->m_IconDownEdge = iconRoot->Find("IconDownEdge");
    scroller->m_LevelBgRoot = bgRoot;
    scroller->m_BgUpEdge = bgRoot->Find("BgUpEdge");
    scroller->m_BgDownEdge = bgRoot->Find("BgDownEdge");
    state->m_LevelScroller = scroller;
    return screen;
}
