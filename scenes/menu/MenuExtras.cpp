#include "scenes/menu/MenuExtras.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/flow/Menu_Start.h"
#include "game/services/RateMgr.h"
#include "game/ui/BlinkUIText.h"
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

void Drifter(const char* name, Transform* parent, const char* sprite, Vec3 pos, float scale, float speedRatio, float alpha) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Resources::Load<Sprite>(sprite));
    sr->SetColor({1, 1, 1, alpha});
    go->AddComponent<Cloud>()->mSpeedRatio = speedRatio;
}

}  // namespace

void MenuExtras::AddToMainMenu(Menu_Start* state, Transform* mainRoot, Transform* front) {
    if (!mainRoot) return;
    DecorateStartButton(mainRoot);
    if (front) AddHelpButton(state, mainRoot, front);
}

void MenuExtras::AddToLevelMap(Transform* map) {
    if (!map) return;
    GameObject* layer = GameObject::Create("Drift", map);
    Transform* t = layer->transform();
    const struct {
        float x, y, scale, alpha;
    } clouds[] = {{-3.5f, 3.2f, 1.2f, 0.5f}, {1.2f, 0.4f, 0.9f, 0.4f}, {3.8f, -2.6f, 1.1f, 0.45f}};
    for (const auto& c : clouds) Drifter("Cloud", t, "Backgrounds/Plankton", {c.x, c.y, kDriftZ}, c.scale, 1.0f, c.alpha);
    // Bubbles are smaller and drift faster than the plankton.
    for (int i = 0; i < 8; ++i) {
        float x = -4.5f + 9.0f * static_cast<float>(i) / 8.0f + Random::Range(-0.3f, 0.3f);
        float y = Random::Range(-4.2f, 4.2f);
        Drifter("Bubble", t, "Particles/Bubble", {x, y, kDriftZ - 0.5f}, Random::Range(0.4f, 0.9f), 2.5f, 0.7f);
    }
}

void MenuExtras::AddToScene(Menu_Start* state, Transform* front) {
    if (!front) return;
    game::RateMgr* rate = scenes::BuildRatePrompt(front);
    if (state) state->mWindowsClosedByBack.push_back(rate->m_RateUI);
}
