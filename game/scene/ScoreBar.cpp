/*
 * Turns ball counts into a progress bar with star marks. SetMaxBallCount comes first, as it stores
 * the divisor, places the marks from GameLogic's thresholds and applies the full count. Each
 * SetBallCount then updates the marks and sets a target, which Update approaches frame by frame.
 * The static calls go through mInstance and do nothing without a bar.
 */
#include "game/scene/ScoreBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GameLogic.h"
#include "game/scene/WorldSlider.h"

namespace game {

namespace {

constexpr size_t kStars = 3;
constexpr float kPassEffectLife = 1.0f;

std::shared_ptr<engine::Sprite> At(const std::vector<std::shared_ptr<engine::Sprite>>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

// Remaining balls at or below which star i is earned; none without a level controller.
bool Threshold(size_t i, int& out) {
    GameLogic* logic = GameLogic::mInstance;
    if (!logic || i >= logic->mStarBallCount.size()) return false;
    out = logic->mStarBallCount[i];
    return true;
}

}  // namespace

void ScoreBar::Awake() { mInstance = this; }

void ScoreBar::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void ScoreBar::Start() {
    if (WorldSlider* bar = m_ScoreProgress.get()) bar->SetValue(0);
    for (auto& mark : m_StarList)
        if (engine::SpriteRenderer* r = mark.get()) r->gameObject()->SetActive(false);
}

void ScoreBar::Update() {
    WorldSlider* bar = m_ScoreProgress.get();
    // The bar only moves forward: if the count rises and the target drops, the fill stays where it
    // is until the target passes it again.
    if (!bar || bar->value() >= mProgressValue) return;
    // Fills at one whole bar per second; min stops it exactly on the target.
    bar->SetValue(std::min(mProgressValue, bar->value() + engine::Time::DeltaTime()));
}

engine::SpriteRenderer* ScoreBar::Mark(size_t i) const { return i < m_StarList.size() ? m_StarList[i].get() : nullptr; }

void ScoreBar::SetMaxBallCount(int maxCount) {
    if (mInstance) mInstance->ApplyMaxBallCount(maxCount);
}

void ScoreBar::SetBallCount(int ballCount) {
    if (mInstance) mInstance->ApplyBallCount(ballCount);
}

engine::Vec3 ScoreBar::GetStarWorldPos(int idx) {
    if (!mInstance) return {};
    engine::SpriteRenderer* mark = idx >= 0 && idx < static_cast<int>(kStars) ? mInstance->Mark(static_cast<size_t>(idx)) : nullptr;
    if (!mark) {
        engine::Log::Error("GetStarWorldPos:idx error");
        return {};
    }
    return mark->transform()->position();
}

void ScoreBar::ApplyMaxBallCount(int maxCount) {
    mMaxBallCount = maxCount;
    engine::Vec3 c[4] = {};  // bottom-left, top-left, top-right, bottom-right
    if (WorldSlider* bar = m_ScoreProgress.get()) bar->GetWorldCorners(c);
    float left = c[0].x;
    float width = c[2].x - left;
    float y = c[0].y + (c[1].y - c[0].y) * 0.5f;
    // All marks take the depth of mark 0, so moving them along the bar keeps them in one plane.
    float z = Mark(0) ? Mark(0)->transform()->position().z : 0.0f;
    for (size_t i = 0; i < kStars; ++i) {
        int threshold = 0;
        engine::SpriteRenderer* mark = Mark(i);
        if (!Threshold(i, threshold) || !mark) continue;
        // A map without burstable balls has every star at once: its marks sit at the full end.
        float share = mMaxBallCount > 0 ? static_cast<float>(threshold) / static_cast<float>(mMaxBallCount) : 0.0f;
        // With 50 balls and a threshold of 10 the share is 0.2, so the mark sits at 80% of the
        // width, just where the fill arrives with 10 balls left.
        mark->transform()->SetPosition({left + width * (1.0f - share), y, z});
        mark->gameObject()->SetActive(true);
    }
    ApplyBallCount(maxCount);
}

void ScoreBar::ApplyBallCount(int ballCount) {
    int prev = mCurBallCount;
    mCurBallCount = ballCount;
    // Starts at 1: mark 0 keeps its sprite and announces nothing.
    for (size_t i = 1; i < kStars; ++i) {
        int threshold = 0;
        engine::SpriteRenderer* mark = Mark(i);
        if (!Threshold(i, threshold) || !mark) continue;
        if (threshold < ballCount) {
            if (auto s = At(m_CageFishSprites, i)) mark->SetSprite(s);
            continue;
        }
        if (auto s = At(m_NomalFishSprites, i)) mark->SetSprite(s);
        // Compares with the previous count so a star is announced only on the step that reaches
        // it: for threshold 10, going from 11 to 10 fires, going from 10 to 9 does not.
        if (threshold < prev) {
            if (m_ScorePassStarEffectPrefab) {
                if (engine::GameObject* fx = m_ScorePassStarEffectPrefab()) {
                    fx->transform()->SetPosition(mark->transform()->position() + engine::Vec3{0, 0, -1});
                    engine::Object::Destroy(fx, kPassEffectLife);
                }
            }
            EventMgr::FireEvent("AddStar");
        }
    }
    // 20 of 50 balls left gives 0.6; a level with no balls counts as full, which also avoids
    // dividing by zero.
    mProgressValue = mMaxBallCount > 0 ? 1.0f - static_cast<float>(mCurBallCount) / static_cast<float>(mMaxBallCount) : 1.0f;
}

}  // namespace game
