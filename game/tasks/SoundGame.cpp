/*
 * Turns a wheel by time, drag or microphone loudness, counts its full turns and pays an item when
 * enough have gathered. OnEnable restores the stored counters, credits the time away and draws the
 * result. After that UpdateSoundInput moves the wheel frame by frame and passes a full turn to
 * AddRotation, which starts AwardRoutine once the requirement is met. mAnimating stays set while
 * that routine runs and holds back both display updates and a second award. Counters are saved on
 * payment and in OnDisable; turns made in between live only in memory.
 */
#include "game/tasks/SoundGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/audio/SoundMgr.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/GuideMgr.h"
#include "game/tasks/StoredCount.h"
#include "game/ui/EffectCreator.h"

namespace game {

using engine::PlayerPrefs;

namespace {
constexpr float kPi = 3.14159265358979f;
}

// A date far in the past, so a player with no stored award time falls into the new-day branch of
// CheckGameOnOff and starts with the wheel open.
engine::DateTime SoundGame::DefaultLastAwardTime() { return *engine::DateTime::FromCivil(1999, 1, 1); }

bool SoundGame::IsOpen() const { return m_UIRoot && m_UIRoot->activeSelf(); }

// The awards already paid today index the list: with 1 paid, entry 1 gives 200. The 0 returned
// outside the range would count as reached, so AddRotation tests the daily maximum before
// comparing.
int SoundGame::NextRequirement() const {
    if (mCurAwardCount < 0 || mCurAwardCount >= mMaxAwardCountPerDay) return 0;
    return mRotationMaxCount[static_cast<size_t>(mCurAwardCount)];
}

// The order matters: LoadData clamps the award count to the maximum taken from the list, the time
// away is added to the loaded rotations, and only then is the result drawn.
void SoundGame::OnEnable() {
    mMaxAwardCountPerDay = static_cast<int>(mRotationMaxCount.size());
    LoadData();
    CheckOffLineTimeAward();
    UpdateProgressDisplay();
    CheckAndShowQuestionMark();
    SetListening(PlayerPrefs::GetBool(kMicOnKey, false));
}

// Clearing mAnimating by hand is needed because a stopped routine never reaches its own reset, and
// a flag left set would block later awards and display updates. SetListening does not touch the
// stored microphone choice, so OnEnable can restore it. The quit time goes in before SaveData,
// whose flush covers it too.
void SoundGame::OnDisable() {
    // Routines stop with the object; an award show cut short is already paid and counted.
    mAnimating = false;
    SetListening(false);
    mDragging = false;
    mDragSpeed = 0;
    PlayerPrefs::SetInt64(kQuitTimeKey, engine::Clock::Now().ToBinary());
    SaveData();
}

void SoundGame::OnDestroy() { SetListening(false); }

void SoundGame::Update() {
    if (m_TurnEachFrame && IsOpen()) UpdateSoundInput();
}

void SoundGame::LoadData() {
    // Stored counters are checked before use: none of them may index past the requirement list.
    mCurRotationCount = std::max(0, PlayerPrefs::GetInt(kRotationKey, 0));
    mCurItemIdx = PlayerPrefs::GetInt(kItemIdxKey, 0);
    if (mCurItemIdx < 0 || mCurItemIdx >= static_cast<int>(m_ProductionItemIDs.size())) mCurItemIdx = 0;
    int awards = PlayerPrefs::GetInt(kAwardCountKey, 0);
    if (awards < 0 || awards > mMaxAwardCountPerDay) {
        engine::Log::Warning("SoundGame:stored award count " + std::to_string(awards) + " is out of range");
        awards = awards < 0 ? 0 : mMaxAwardCountPerDay;
    }
    mCurAwardCount = awards;
    int64_t last = PlayerPrefs::GetInt64(kLastAwardTimeKey, 0);
    // Must be set before CheckGameOnOff, which compares it with the clock and may reset the award
    // count loaded above.
    mLastAwardTime = last == 0 ? DefaultLastAwardTime() : engine::DateTime::FromBinary(last);
    CheckGameOnOff();
}

void SoundGame::SaveData() {
    PlayerPrefs::SetInt(kRotationKey, mCurRotationCount);
    PlayerPrefs::SetInt(kItemIdxKey, mCurItemIdx);
    PlayerPrefs::SetInt(kAwardCountKey, mCurAwardCount);
    PlayerPrefs::SetInt64(kLastAwardTimeKey, mLastAwardTime.ToBinary());
    PlayerPrefs::Save();
}

// Three cases by the last award time. In the future, the clock was set back: the wheel closes. On
// the same day, it is open while awards remain. On an earlier day, the award count restarts at 0.
// Closing also drops the gathered rotations, while a new day keeps them.
void SoundGame::CheckGameOnOff() {
    engine::DateTime now = engine::Clock::Now();
    bool open;
    if (now.SecondsSince(mLastAwardTime) < 0) {
        engine::Log::Info("Cheated");
        open = false;
    } else if (mLastAwardTime.SameDayAs(now)) {
        open = mCurAwardCount < mMaxAwardCountPerDay;
    } else {
        mCurAwardCount = 0;
        PlayerPrefs::SetInt(kAwardCountKey, 0);
        PlayerPrefs::Save();
        open = true;
    }
    if (m_UIRoot) m_UIRoot->SetActive(open);
    if (!open) mCurRotationCount = 0;
}

// Example: 50 rotations stored, no award paid today and 2 hours away give 7200 / 720 = 10 periods,
// so 60 of 100. After a long absence the count stops at 100, and the award itself starts with the
// next full turn in AddRotation.
void SoundGame::CheckOffLineTimeAward() {
    int64_t quit = PlayerPrefs::GetInt64(kQuitTimeKey, 0);
    if (quit == 0 || mCurAwardCount >= mMaxAwardCountPerDay) return;
    double away = engine::Clock::Now().SecondsSince(engine::DateTime::FromBinary(quit));
    // A quit time in the future (clock set back) adds nothing.
    if (away > 0) {
        double periods = std::floor(away / kOfflineSecondsPerRotation);
        // Summed as a double and capped before the cast, since a very long absence could exceed
        // the range of int.
        double sum = std::min(static_cast<double>(mCurRotationCount) + periods, 1e9);
        mCurRotationCount = static_cast<int>(sum);
    }
    mCurRotationCount = std::min(mCurRotationCount, NextRequirement());
}

void SoundGame::UpdateProgressDisplay() {
    // During the award show the routine drives the item count itself; a redraw from a turn made
    // meanwhile would disturb it. The routine redraws at its end.
    if (mAnimating) return;
    if (m_ProductionItemIDs.empty() || mCurAwardCount >= mMaxAwardCountPerDay) {
        if (m_UIRoot) m_UIRoot->SetActive(false);
        return;
    }
    if (mCurItemIdx < 0 || mCurItemIdx >= static_cast<int>(m_ProductionItemIDs.size())) mCurItemIdx = 0;
    int need = NextRequirement();
    // 50 rotations of 100 give 0.5. The bar stops at 1 although the count may run past the
    // requirement during a show.
    float progress = need > 0 ? std::min(1.0f, static_cast<float>(mCurRotationCount) / need) : 1.0f;
    if (m_Progress) m_Progress->SetValueWithoutNotify(progress);
    if (m_RotationCount) m_RotationCount->SetText(std::to_string(mCurRotationCount));
    if (m_ItemIcon) {
        auto idx = static_cast<size_t>(mCurItemIdx);
        if (idx < m_ProtuctionItemIcons.size()) m_ItemIcon->SetSprite(m_ProtuctionItemIcons[idx]);
        m_ItemIcon->SetColor(progress >= 1 ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
    }
    if (m_ItemCount) {
        int count = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(m_ProductionItemIDs[static_cast<size_t>(mCurItemIdx)]) : 0;
        m_ItemCount->SetText(std::to_string(count));
        m_ItemCount->gameObject()->SetActive(true);
    }
}

// Adds the input speed to the constant one and steps the wheel's z angle downwards. While the
// microphone is on, loudness replaces the drag speed, though the drag is still tracked.
void SoundGame::UpdateSoundInput() {
    float dt = engine::Time::DeltaTime();
    UpdateDragSpeed(dt);
    if (mListening)
        mSpeedDelta = engine::AudioCapture::Loudness() * kMicSpeedAtFullScale;
    else
        mSpeedDelta = mDragSpeed;
    mSpeedDelta = std::clamp(mSpeedDelta, 0.0f, kMaxSpeedDelta);
    if (!m_RotationTarget) return;
    engine::Transform* wheel = m_RotationTarget->transform();
    engine::Vec3 euler = wheel->localEulerAngles();
    float z = std::fmod(euler.z, 360.0f);
    if (z < 0) z += 360.0f;
    // One frame never turns a whole turn, so at most one rotation counts per frame.
    float step = std::min((mSpeed + mSpeedDelta) * dt, 359.0f);
    float newZ = z - step;
    // A turn counts on reaching or passing 0: from 10 a step of 15 gives -5, stored as 355, and
    // counts. Landing exactly on 0 counts at once, and the z > 0 test keeps the next frame from
    // counting it again.
    bool fullTurn = z > 0 && newZ <= 0;
    if (newZ < 0) newZ += 360.0f;
    wheel->SetLocalEulerAngles({euler.x, euler.y, newZ});
    if (fullTurn) AddRotation(1);
}

// Turns made during a show are still counted, but start no second routine; the surplus goes
// towards the next award. UpdateProgressDisplay returns early during a show, so the hiding after
// the day's last payment is done here.
void SoundGame::AddRotation(int /*count*/) {
    if (!IsOpen()) return;
    ++mCurRotationCount;
    UpdateProgressDisplay();
    if (mCurAwardCount >= mMaxAwardCountPerDay) {
        if (m_UIRoot) m_UIRoot->SetActive(false);
    } else if (!mAnimating && mCurRotationCount >= NextRequirement()) {
        StartCoroutine(AwardRoutine());
    }
}

// The show runs about 2.7 seconds and pays 1 second in. Stopped before that, it has changed no
// counter, so the gathered rotations still stand and the next full turn starts it again.
engine::Routine SoundGame::AwardRoutine() {
    mAnimating = true;
    if (m_ItemIcon) {
        if (engine::GameObject* glow = EffectCreator::CreateEffect("StarGlow")) {
            engine::Vec3 at = m_ItemIcon->transform()->position();
            glow->transform()->SetPosition({at.x, at.y, at.z - 0.01f});
            engine::Object::Destroy(glow, 2.0f);
        }
    }
    co_await engine::Wait::Seconds(0.5f);
    SoundMgr::PlaySoundEffect("GetItem", 1.0f);
    // Remembered before the enlarging tween so that the count text can shrink back to its own size
    // rather than to 1.
    engine::Vec3 scale{1, 1, 1};
    if (m_ItemCount) {
        scale = m_ItemCount->transform()->localScale();
        engine::Tween::Scale(m_ItemCount->transform(), {1.5f, 1.5f, 1}, 0.5f);
    }
    co_await engine::Wait::Seconds(0.5f);
    uint16_t item = m_ProductionItemIDs.empty() ? 0 : m_ProductionItemIDs[static_cast<size_t>(mCurItemIdx)];
    if (ItemMgr* items = ItemMgr::mInstance; items && item != 0) {
        items->AddItem(item, 1);
        if (m_ItemCount) m_ItemCount->SetText(std::to_string(items->GetItemCnt(item)));
    }
    // Counted and stored with the payment: a menu left during the rest of the show pays nothing twice.
    mCurRotationCount = std::max(0, mCurRotationCount - NextRequirement());
    mCurItemIdx = m_ProductionItemIDs.empty() ? 0 : (mCurItemIdx + 1) % static_cast<int>(m_ProductionItemIDs.size());
    mCurAwardCount = std::min(mCurAwardCount + 1, mMaxAwardCountPerDay);
    mLastAwardTime = engine::Clock::Now();
    SaveData();
    co_await engine::Wait::Seconds(0.7f);
    if (m_ItemCount) engine::Tween::Scale(m_ItemCount->transform(), scale, 0.5f);
    co_await engine::Wait::Seconds(1.0f);
    // Cleared first, or UpdateProgressDisplay would return without drawing. CheckGameOnOff then
    // closes the wheel if that was the day's last award.
    mAnimating = false;
    CheckGameOnOff();
    UpdateProgressDisplay();
}

void SoundGame::OnClickSoundGameRect() {
    GuideMgr::ShowGuide(kGuideName, gameObject());
    PlayerPrefs::SetInt(kGuideShowCntKey, StoredCount::Increment(StoredCount::Read(kGuideShowCntKey)));
    PlayerPrefs::Save();
    CheckAndShowQuestionMark();
}

void SoundGame::CheckAndShowQuestionMark() {
    // With a limit of 2, the mark shows at counts 0 and 1 and goes away after the second opening.
    // A negative stored count reads as the maximum and hides it.
    if (m_QuestionMark) m_QuestionMark->gameObject()->SetActive(StoredCount::Read(kGuideShowCntKey) < kQuestionMarkOpens);
}

void SoundGame::OnMicBtn() {
    bool want = !mListening;
    if (want && !engine::AudioCapture::DeviceAvailable()) {
        engine::Log::Info("SoundGame:no microphone; the wheel turns by dragging");
        want = false;
    }
    SetListening(want);
    // Stores what was achieved, not what was asked for: opening the device can fail inside
    // SetListening.
    PlayerPrefs::SetBool(kMicOnKey, mListening);
    PlayerPrefs::Save();
}

// Keeps Open and Close paired: the device is opened only on the change from off to on and closed
// only if it was listening, so repeated calls with the same value are harmless. A failed opening
// leaves listening off.
void SoundGame::SetListening(bool on) {
    if (on && !mListening) on = engine::AudioCapture::DeviceAvailable() && engine::AudioCapture::Open();
    if (!on && mListening) engine::AudioCapture::Close();
    mListening = on;
    if (m_MicOnMark) m_MicOnMark->SetActive(mListening);
}

bool SoundGame::PointerOverWheel(engine::Vec2 screenPoint) const {
    auto* rect = m_RotationTarget ? engine::RectTransform::Of(m_RotationTarget.get()) : nullptr;
    return rect && engine::UI::RectangleContainsScreenPoint(rect, screenPoint, engine::UI::EventCameraOf(rect));
}

// Pointer direction from the wheel's centre in degrees, 0 to the right and 90 upwards. It is
// measured in the parent's space, which does not turn with the wheel; in the wheel's own space its
// rotation would distort the drag. Without a wheel or a hit it returns 0.
float SoundGame::PointerAngle(engine::Vec2 screenPoint) const {
    auto* rect = m_RotationTarget ? engine::RectTransform::Of(m_RotationTarget.get()) : nullptr;
    if (!rect) return 0;
    auto* parent = engine::RectTransform::Of(rect->transform()->parent());
    auto local = engine::UI::ScreenPointToLocalPointInRectangle(parent ? parent : rect, screenPoint,
                                                                engine::UI::EventCameraOf(rect));
    if (!local) return 0;
    engine::Vec3 c = rect->transform()->localPosition();
    return std::atan2(local->y - c.y, local->x - c.x) * 180.0f / kPi;
}

// A drag must begin on the wheel but may continue outside it. While it is held, the speed follows
// the pointer; after release it dies away.
void SoundGame::UpdateDragSpeed(float dt) {
    engine::Vec2 p = engine::Input::PointerPosition();
    if (engine::Input::PointerDown() && IsOpen() && PointerOverWheel(p)) {
        mDragging = true;
        mLastDragAngle = PointerAngle(p);
    }
    if (mDragging && engine::Input::PointerHeld() && dt > 0) {
        float angle = PointerAngle(p);
        float delta = angle - mLastDragAngle;
        // Takes the short way across the seam at 180: from -179 to 179 the raw difference is 358,
        // corrected to -2, a small clockwise move. In a 0.02 s frame that is 100 degrees a second.
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        mLastDragAngle = angle;
        // Only a drag along the wheel's own turning (clockwise) speeds it up.
        float speed = std::max(0.0f, -delta / dt);
        // Rises at once but falls by at most a fifth per frame, so a frame without pointer
        // movement does not stop the wheel.
        mDragSpeed = std::max(speed, mDragSpeed * 0.8f);
        return;
    }
    if (!engine::Input::PointerHeld()) mDragging = false;
    // The exponent uses dt, so the decay does not depend on frame rate: 700 falls to 350 after
    // 0.35 s. Halving alone would not end, hence the cut to 0 below 0.5.
    mDragSpeed *= std::pow(0.5f, dt / kDragHalfLife);
    if (mDragSpeed < 0.5f) mDragSpeed = 0;
}

}  // namespace game
