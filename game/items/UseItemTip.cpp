/*
 * Shows a short localised hint by fading a background and a text in and out together. Show sets
 * the text, checks the limit on showings and starts FadeProcess as a coroutine, which drives both
 * graphics through ApplyAlpha. Hide is the common reset: it stops a running fade and switches the
 * graphics off, and it runs on enabling and before each new fade.
 */
#include "game/items/UseItemTip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StringMgr.h"

namespace game {

void UseItemTip::Start() {
    if (m_TipText) m_TipText->SetText(StaticData::StringMgr::Get(m_StringRefName));
}

// A fade cut off by disabling the object would otherwise leave its flag and half-visible graphics
// behind.
void UseItemTip::OnEnable() { Hide(); }

void UseItemTip::Show() { Show(m_StringRefName); }

void UseItemTip::Show(const std::string& strRef) {
    if (m_TipText) m_TipText->SetText(StaticData::StringMgr::Get(strRef));
    // The text above changes even when the limit is used up. With a limit of 1, the first call
    // raises the count to 1 and fades; the second just replaces the text.
    if (mShowedCount >= m_MaxShowCount) return;
    ++mShowedCount;
    // Stops an earlier fade first, since two routines would write different alphas to the same
    // graphics.
    Hide();
    // A routine needs a live object; a bubble on a hidden screen just counts the showing.
    if (!isActiveAndEnabled()) return;
    mFading = true;
    mFadeRoutine = StartCoroutine(FadeProcess());
}

void UseItemTip::Hide() {
    if (mFadeRoutine) StopCoroutine(mFadeRoutine);
    mFadeRoutine = {};
    mFading = false;
    if (m_TipText) m_TipText->SetEnabled(false);
    // The graphics are disabled, not the object, so the component can still start a routine.
    if (m_TipBg) m_TipBg->SetEnabled(false);
}

void UseItemTip::ApplyAlpha(float alpha) const {
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(m_TipBg.get()), static_cast<engine::Graphic*>(m_TipText.get())}) {
        if (!g) continue;
        engine::Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
    }
}

engine::Routine UseItemTip::FadeProcess() {
    if (m_TipBg) m_TipBg->SetEnabled(true);
    if (m_TipText) m_TipText->SetEnabled(true);
    float alpha = 0;
    ApplyAlpha(alpha);
    // From 0 to 0.9 at 2 per second takes about 0.45 s. The last step may overshoot, for example
    // from 0.85 to 0.95, and the fade-out starts from the value reached.
    while (alpha < kShownAlpha) {
        co_await engine::Wait::Frame();
        alpha = std::min(1.0f, alpha + kFadeSpeed * engine::Time::DeltaTime());
        ApplyAlpha(alpha);
    }
    co_await engine::Wait::Seconds(kHoldTime);
    while (alpha > 0) {
        co_await engine::Wait::Frame();
        alpha = std::max(0.0f, alpha - kFadeSpeed * engine::Time::DeltaTime());
        ApplyAlpha(alpha);
    }
    mFading = false;
    // Forgets the finished routine so that a later Hide does not try to stop it.
    mFadeRoutine = {};
}

UseItemTip* UseItemTip::Create(const std::string& name, engine::Transform* parent, const std::string& stringRefName,
                               int maxShowCount) {
    engine::RectTransform* root = engine::UI::CreateElement(name, parent);
    root->SetSizeDelta({360, 110});
    engine::Image* bg = engine::UI::CreateImage("TipBg", root->transform(),
                                                engine::Resources::Load<engine::Sprite>("UI/TipBubble"));
    bg->SetRaycastTarget(false);
    engine::RectTransform::Of(bg->gameObject())->Stretch();
    engine::Text* text = engine::UI::CreateText("TipText", root->transform(), "", 22, engine::Color::FromBytes(40, 40, 60));
    text->SetRaycastTarget(false);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    engine::RectTransform* textRect = engine::RectTransform::Of(text->gameObject());
    textRect->Stretch();
    // The margins leave the text 324 by 82 of the bubble's 360 by 110.
    textRect->SetOffsetMin({18, 14});
    textRect->SetOffsetMax({-18, -14});

    auto* tip = root->gameObject()->AddComponent<UseItemTip>();
    tip->m_StringRefName = stringRefName;
    tip->m_TipBg = bg;
    tip->m_TipText = text;
    tip->m_MaxShowCount = maxShowCount;
    // Has to follow the assignments: Hide skips graphics whose fields are still null.
    tip->Hide();
    return tip;
}

}  // namespace game
