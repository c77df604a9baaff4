/*
 * Plays a list of sprites by counting mTime down in Update and stepping mCurFrameIdx each time it
 * runs out. OnEnable sets the start state, the step methods choose the next index and the end
 * action, and ShowCurrent hands the sprite to the renderer, null when the index lies outside the
 * list.
 */
#include "game/field/FrameAnim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

engine::SpriteRenderer* FrameAnim::Renderer() {
    if (!mSprRenderer) mSprRenderer = GetComponent<engine::SpriteRenderer>();
    return mSprRenderer.get();
}

std::shared_ptr<engine::Sprite> FrameAnim::CurrentSprite() const {
    if (mCurFrameIdx >= 0 && mCurFrameIdx < static_cast<int32_t>(mFrames.size())) return mFrames[mCurFrameIdx];
    return nullptr;
}

void FrameAnim::OnEnable() {
    if (mPlayDelay > 0) {
        // Index -1 shows no sprite during the delay; the first step then brings frame 0.
        mCurFrameIdx = -1;
        mTime = mPlayDelay;
    } else {
        mCurFrameIdx = 0;
        mTime = mFrameTime;
    }
    mPlaying = true;
    ShowCurrent();
}

void FrameAnim::Update() {
    if (!mPlaying || mFrames.empty() || !(mTime > 0)) return;
    mTime -= engine::Time::DeltaTime();
    if (mTime > 0) return;
    // The timer restarts at the full frame time, so an update moves one frame at most, however
    // long it took. A frame time of 0 stops the animation at the guard above.
    mTime = mFrameTime;
    if (mIsPong)
        StepBackward();
    else
        StepForward();
    ShowCurrent();
}

void FrameAnim::StepForward() {
    const int count = static_cast<int>(mFrames.size());
    ++mCurFrameIdx;
    if (mCurFrameIdx < count) return;
    switch (mEndActionType) {
        case EAnimEndAction::KeepLast:
            mCurFrameIdx = std::max(0, count - 1);
            mPlaying = false;
            break;
        case EAnimEndAction::KeepFirst:
            mPlaying = false;
            mCurFrameIdx = 0;
            break;
        case EAnimEndAction::Loop:
            mCurFrameIdx = 0;
            break;
        case EAnimEndAction::PingPong:
            // The last frame is not shown twice: four frames run 0, 1, 2, 3, 2, 1, 0, 1. The max
            // keeps a single frame at index 0.
            mCurFrameIdx = std::max(0, count - 2);
            mIsPong = true;
            break;
        case EAnimEndAction::DeactiveObj:
            mPlaying = false;
            gameObject()->SetActive(false);
            break;
        case EAnimEndAction::DestroyObj:
            mPlaying = false;
            engine::Object::Destroy(gameObject());
            break;
    }
}

void FrameAnim::StepBackward() {
    const int count = static_cast<int>(mFrames.size());
    --mCurFrameIdx;
    if (mCurFrameIdx < 0) {
        mCurFrameIdx = std::min(1, count - 1);
        mIsPong = false;
    }
}

void FrameAnim::ShowCurrent() {
    if (auto* r = Renderer()) r->SetSprite(CurrentSprite());
}

}  // namespace game
