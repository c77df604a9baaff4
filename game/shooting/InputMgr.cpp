/*
 * Merges virtual buttons and axes, set by code, with the engine's own input. The setters mark
 * entries in dictionaries, Update ages press and release events and ramps the axes, and the static
 * getters ask the virtual state first and the engine second. Without a live instance the getters
 * report nothing, not even engine input.
 */
#include "game/shooting/InputMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

namespace {

template <class Dic>
bool Triggered(const Dic& dic, std::string_view name) {
    auto it = dic.find(name);
    return it != dic.end() && it->second.mTriggered;
}

// Creates the entry on first use, so names need no registration.
template <class Dic>
KeyInfo& Entry(Dic& dic, std::string_view name) {
    auto it = dic.find(name);
    if (it == dic.end()) it = dic.emplace(std::string(name), KeyInfo{}).first;
    return it->second;
}

// Resetting the count gives a repeated press its full life again.
void Trigger(KeyInfo& key) {
    key.mTriggered = true;
    key.mUpdateCount = 0;
}

// A press or release event lives through the first frame update after it was set.
template <class Dic>
void AgeEvents(Dic& dic) {
    // The first Update after a trigger only sets the count to 1; the second clears the event, so
    // readers running before or after Update both get to see it.
    for (auto& [name, key] : dic) {
        if (!key.mTriggered) continue;
        if (key.mUpdateCount == 0) key.mUpdateCount = 1;
        else key.mTriggered = false;
    }
}

}  // namespace

void InputMgr::Awake() { mInstance = this; }

void InputMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

bool InputMgr::GetButton(std::string_view keyName) {
    if (!mInstance) return false;
    if (Triggered(mInstance->mHoldKeyDic, keyName)) return true;
    return engine::Input::GetButton(keyName);
}

bool InputMgr::GetButtonDown(std::string_view keyName) {
    if (!mInstance) return false;
    if (Triggered(mInstance->mKeyDownDic, keyName)) return true;
    return engine::Input::GetButtonDown(keyName);
}

bool InputMgr::GetButtonUp(std::string_view keyName) {
    if (!mInstance) return false;
    if (Triggered(mInstance->mKeyUpDic, keyName)) return true;
    return engine::Input::GetButtonUp(keyName);
}

float InputMgr::GetAxis(std::string_view axisName) {
    if (!mInstance) return 0;
    const auto& axes = mInstance->axis;
    auto it = std::find_if(axes.begin(), axes.end(), [&](const AxisInfo& a) { return a.mAxisName == axisName; });
    // An unknown name is logged but still passed on to the engine below, as is an axis resting at
    // 0.
    if (it == axes.end()) engine::Log::Error("No axis named : " + std::string(axisName));
    else if (it->mValue != 0) return it->mValue;
    return engine::Input::GetAxis(axisName);
}

void InputMgr::SetButtonDown(std::string_view keyName) {
    Trigger(Entry(mHoldKeyDic, keyName));
    Trigger(Entry(mKeyDownDic, keyName));
}

void InputMgr::SetButtonUp(std::string_view keyName) {
    Trigger(Entry(mKeyUpDic, keyName));
    // Looked up without creating: a release with no earlier press still raises the up event.
    if (auto it = mHoldKeyDic.find(keyName); it != mHoldKeyDic.end()) it->second.mTriggered = false;
}

void InputMgr::SetDirButtonDown(EDirKey dir) { Trigger(mHoldDirKeyDic[dir]); }

void InputMgr::SetDirButtonUp(EDirKey dir) {
    if (auto it = mHoldDirKeyDic.find(dir); it != mHoldDirKeyDic.end()) it->second.mTriggered = false;
}

bool InputMgr::IsDirHeld(EDirKey dir) const {
    auto it = mHoldDirKeyDic.find(dir);
    return it != mHoldDirKeyDic.end() && it->second.mTriggered;
}

void InputMgr::Update() {
    for (auto& [name, key] : mHoldKeyDic)
        if (key.mTriggered) ++key.mUpdateCount;
    AgeEvents(mKeyDownDic);
    AgeEvents(mKeyUpDic);

    const float dt = engine::Time::DeltaTime();
    for (AxisInfo& a : axis) {
        // The positive key wins when both are held. With sensitivity 3 and dt 0.1 the value climbs
        // 0.3, 0.6, 0.9, 1. Recovery works only with both keys free and is clamped at 0, so it
        // cannot swing past the middle.
        if (IsDirHeld(a.mPositiveKey)) a.mValue = std::min(1.0f, a.mValue + a.mSensitivity * dt);
        else if (IsDirHeld(a.mNagativeKey)) a.mValue = std::max(-1.0f, a.mValue - a.mSensitivity * dt);
        else if (a.mValue > 0) a.mValue = std::max(0.0f, a.mValue - a.mRecovery * dt);
        else if (a.mValue < 0) a.mValue = std::min(0.0f, a.mValue + a.mRecovery * dt);
    }
}

}  // namespace game
