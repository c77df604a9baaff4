#include "scenes/menu/MenuExtras.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/flow/Menu_Start.h"
#include "game/services/RateMgr.h"
#include "game/ui/AutoCreateObj.h"
#include "game/ui/AutoDestroy.h"
#include "game/ui/BlinkSprite.h"
#include "game/ui/BlinkUIText.h"
#include "game/ui/DelayDisactive.h"
#include "game/ui/DelayParticleEffect.h"
#include "game/ui/DynamicObj.h"
#include "game/ui/ParticleSpeedCtrl.h"
#include "game/ui/ScaleParticles.h"
#include "game/ui/UVScrollCtrlEx.h"
#include "game/ui/Cloud.h"
#include "game/ui/MenuStartBtnBg.h"
#include "scenes/common/HowToPlayPanel.h"
#include "scenes/menu/RatePrompt.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kStartBtnBgCount = 3;
constexpr float kGlowBlinkInterval = 0.6f;
// Between the map's background (z 8) and its routes (z 2).
constexpr float kDriftZ = 5.0f;
constexpr float kMapHalfHeight = 4.8f;
constexpr float kDriftStagger = 0.15f;
constexpr int kRisingBubbles = 4;
constexpr float kRiseGap = 2.5f;
constexpr float kRiseTime = 7.0f;
constexpr float kSparkleScale = 0.55f;
constexpr float kSparkleSpeed = 0.6f;
constexpr float kSparkleDelay = 1.2f;
constexpr float kSparkleTime = 6.0f;
constexpr const char* kSparkleTag = "Sparkle";
constexpr float kGlowBlinks = 2;
constexpr float kGlowBlinkHalfPeriod = 0.2f;

void DecorateStartButton(Transform* mainRoot) {
    Transform* start = mainRoot->Find("StartBtn");
    if (!start) return;
    auto* bg = start->gameObject()->AddComponent<MenuStartBtnBg>();
    for (int i = 0; i < kStartBtnBgCount; ++i)
        bg->m_BgSpriteList.push_back(Resources::Load<Sprite>("Menu/StartBtnBg_" + std::to_string(i)));

    Image* glow = UI::CreateImage("StartBtnGlow", mainRoot, Resources::Load<Sprite>("Particles/Glow"), {0.75f, 1, 0.9f, 0.8f});
    glow->SetRaycastTarget(false);
    auto* rect = RectTransform::Of(glow->gameObject());
    auto* startRect = RectTransform::Of(start->gameObject());
    rect->SetAnchors(startRect->anchorMin(), startRect->anchorMax());
    rect->SetAnchoredPosition(startRect->anchoredPosition());
    rect->SetSizeDelta({startRect->sizeDelta().x + 110, startRect->sizeDelta().y + 90});
    glow->transform()->SetSiblingIndex(start->GetSiblingIndex());
    // Blinks for as long as the menu is open.
    glow->gameObject()->AddComponent<BlinkUIText>()->Blink(1e9f, kGlowBlinkInterval);
}

void AddHelpButton(Menu_Start* state, Transform* mainRoot, Transform* front) {
    scenes::HowToPlayPanel panel = scenes::HowToPlayPanel::Build(front, true);
    if (state) state->mWindowsClosedByBack.push_back(panel.root);
    Button* help = UI::CreateButton("HelpBtn", mainRoot, "", Resources::Load<Sprite>("UI/Btn_Help"));
    if (Transform* label = help->transform()->Find("Text")) label->gameObject()->SetActive(false);
    auto* rect = RectTransform::Of(help->gameObject());
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetSizeDelta({88, 88});
    rect->SetAnchoredPosition({-64, -64});
    help->onClick().AddListener(help, [panel] { panel.Show(); });
}

GameObject* Drifter(const char* name, Transform* parent, const char* sprite, Vec3 pos, float scale, float alpha) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Resources::Load<Sprite>(sprite));
    sr->SetColor({1, 1, 1, alpha});
    go->AddComponent<DynamicObj>();
    return go;
}

// One entry of the drift maker: `make` builds the object when due, and the maker places it at `local`
// in the anchor (the drift layer).
AutoCreateObj::ObjData Due(float at, Transform* anchor, Vec3 local, std::function<GameObject*()> make) {
    AutoCreateObj::ObjData d;
    d.mPrefab = std::move(make);
    d.mAnchor = anchor->gameObject();
    d.mIsChildOfAnchor = true;
    d.mRelativePos = local;
    d.mCreateTime = at;
    return d;
}

// A bubble that rises from below the sea floor (where the maker puts it) to above the screen and is gone.
GameObject* RisingBubble(Transform* layer, float scale, Vec3 top) {
    GameObject* go = Drifter("RisingBubble", layer, "Particles/Bubble", {}, scale, 0.75f);
    // The move starts from where the bubble stands on its first frame.
    Tween::MoveLocal(go->transform(), top, kRiseTime).SetEase(Ease::Linear);
    go->AddComponent<AutoDestroy>()->time = kRiseTime;
    return go;
}

// A column of bubbles climbing one side of the screen from the sea floor, its picture scrolling upward
// without end.
void BubbleColumn(Transform* layer, float x, float speed) {
    GameObject* go = GameObject::Create("BubbleColumn", layer);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Resources::Load<Sprite>("Backgrounds/BubbleColumn"));
    sr->SetColor({1, 1, 1, 0.6f});
    go->transform()->SetLocalPosition({x, -kMapHalfHeight + (sr->sprite() ? sr->sprite()->size().y * 0.5f : 0), kDriftZ - 0.2f});
    go->AddComponent<UVScrollCtrlEx>()->speed = {0, speed};
}

// A slow sparkle around the current level's glow, from the moment the curtain has cleared until the
// player has had a good look; it comes back with the next visit to the map. The glow itself blinks a
// few times as the curtain clears, to catch the eye; the sparkle under it keeps going meanwhile.
void CurLevelSparkle(GameObject* glow) {
    static const EffectLibrary::Factory sparkle = EffectLibrary::LoadTemplate("Effects/StarGlow2");
    if (!glow) return;
    auto* blink = glow->AddComponent<BlinkSprite>();
    blink->ignoreTags = {kSparkleTag};
    blink->blinkCnt = kGlowBlinks;
    blink->blinkInterval = kGlowBlinkHalfPeriod;
    blink->timeElapsed = -kSparkleDelay;
    if (!sparkle) return;
    GameObject* holder = GameObject::Create("CurLevelSparkle", glow->transform());
    holder->SetTag(kSparkleTag);
    holder->SetActive(false);
    holder->transform()->SetLocalPosition({0, 0, -0.05f});
    GameObject* fx = sparkle();
    if (!fx) return;
    fx->transform()->SetParent(holder->transform(), false);
    holder->AddComponent<ScaleParticles>()->scaleFactor = kSparkleScale;
    holder->AddComponent<ParticleSpeedCtrl>()->playbackSpeed = kSparkleSpeed;
    holder->AddComponent<DelayParticleEffect>()->delayTime = kSparkleDelay;
    holder->AddComponent<DelayDisactive>()->m_DelayTime = kSparkleTime;
    holder->SetActive(true);
}

}  // namespace

void MenuExtras::AddToMainMenu(Menu_Start* state, Transform* mainRoot, Transform* front) {
    if (!mainRoot) return;
    DecorateStartButton(mainRoot);
    if (front) AddHelpButton(state, mainRoot, front);
}

void MenuExtras::AddToLevelMap(Transform* map, GameObject* curLevelGlow) {
    if (!map) return;
    GameObject* layer = GameObject::Create("Drift", map);
    Transform* t = layer->transform();
    // The plankton and bubbles come in a little after one another, so they never move in step; they and
    // the rising bubbles are registered under one key for whoever wants the map's drift.
    auto* maker = GameObject::Create("DriftMaker", t)->AddComponent<AutoCreateObj>();
    maker->dynamicObjKey = kDriftKey;
    maker->destroyWhenFinish = true;
    const struct {
        float x, y, scale, alpha;
    } clouds[] = {{-3.5f, 3.2f, 1.2f, 0.5f}, {1.2f, 0.4f, 0.9f, 0.4f}, {3.8f, -2.6f, 1.1f, 0.45f}};
    float at = 0;
    for (const auto& c : clouds) {
        maker->objDataList.push_back(Due(at, t, {c.x, c.y, kDriftZ}, [t, c] {
            GameObject* go = Drifter("Cloud", t, "Backgrounds/Plankton", {}, c.scale, c.alpha);
            go->AddComponent<Cloud>()->mSpeedRatio = 1.0f;
            return go;
        }));
        at += kDriftStagger;
    }
    // Bubbles are smaller and drift faster than the plankton.
    for (int i = 0; i < 8; ++i) {
        const float x = -4.5f + 9.0f * static_cast<float>(i) / 8.0f + Random::Range(-0.3f, 0.3f);
        const float y = Random::Range(-4.2f, 4.2f);
        const float scale = Random::Range(0.4f, 0.9f);
        maker->objDataList.push_back(Due(at, t, {x, y, kDriftZ - 0.5f}, [t, scale] {
            GameObject* go = Drifter("Bubble", t, "Particles/Bubble", {}, scale, 0.7f);
            go->AddComponent<Cloud>()->mSpeedRatio = 2.5f;
            return go;
        }));
        at += kDriftStagger;
    }
    for (int i = 0; i < kRisingBubbles; ++i) {
        const float x = Random::Range(-2.6f, 2.6f);
        const float scale = Random::Range(0.5f, 0.8f);
        const Vec3 top{x + Random::Range(-0.4f, 0.4f), kMapHalfHeight + 0.3f, kDriftZ - 0.6f};
        maker->objDataList.push_back(Due(1.0f + kRiseGap * static_cast<float>(i), t, {x, -kMapHalfHeight - 0.3f, kDriftZ - 0.6f},
                                         [t, scale, top] { return RisingBubble(t, scale, top); }));
    }
    BubbleColumn(t, -2.75f, 0.07f);
    BubbleColumn(t, 2.8f, 0.1f);
    CurLevelSparkle(curLevelGlow);
}

void MenuExtras::AddToScene(Menu_Start* state, Transform* front) {
    if (!front) return;
    game::RateMgr* rate = scenes::BuildRatePrompt(front);
    if (state) state->mWindowsClosedByBack.push_back(rate->m_RateUI);
}
