/*
 * Plays one background track at a time and changes tracks by fading the volume to zero, swapping
 * the clip and restoring the stored volume. Start must have found the audio source before a switch
 * can be heard.
 */
#include "game/audio/BgmCtrl.h"

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {
constexpr const char* kVolumeKey = "AudioVol";
}

void BgmCtrl::Awake() { instance = this; }

void BgmCtrl::OnDestroy() {
    // A newer player may have taken the slot, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void BgmCtrl::Start() {
    audioSrc = GetComponent<engine::AudioSource>();
    engine::AudioSource* src = audioSrc.get();
    if (!src) {
        engine::Log::Error("BgmCtrl:No audio source on " + gameObject()->name());
        return;
    }
    bgmIndex = EBgmIndex::MENU;
    // The flag is only read here; until it is set elsewhere, each Start resets the stored volume
    // to full.
    if (!PlayerPrefs::GetBool("NotFirstLogin", false)) PlayerPrefs::SetFloat(kVolumeKey, 1.0f);
    src->SetVolume(PlayerPrefs::GetFloat(kVolumeKey, 0.0f));
    auto index = static_cast<size_t>(bgmIndex);
    if (index >= bgmList.size()) {
        engine::Log::Error("BgmCtrl:No music at index " + std::to_string(index));
        return;
    }
    src->SetClip(bgmList[index]);
    src->Play();
}

void BgmCtrl::SwitchBgmByIndex(EBgmIndex index) {
    // A negative index becomes a huge unsigned value and fails the range check too.
    auto i = static_cast<size_t>(index);
    if (i >= bgmList.size()) {
        engine::Log::Error("BgmCtrl:No music at index " + std::to_string(static_cast<int>(index)));
        return;
    }
    bgmIndex = index;
    StartCoroutine(FadeTo(i));
}

engine::Routine BgmCtrl::FadeTo(size_t index) {
    while (engine::AudioSource* src = audioSrc.get()) {
        if (src->volume() <= 0.0f) break;
        engine::Log::Info(fmt::format("audioSrc.volume------{}", src->volume()));
        co_await engine::Wait::Frame();
        // The source may be destroyed during the wait, so it is fetched again.
        if (!(src = audioSrc.get())) co_return;
        // The source clamps at 0, so the fade ends; a speed of 0 or less cuts at once.
        float step = fadeSpeed > 0.0f ? engine::Time::DeltaTime() * fadeSpeed : 1.0f;
        // At 0.8 per second, full volume takes 1.25 seconds to fade.
        src->SetVolume(src->volume() - step);
    }
    engine::AudioSource* src = audioSrc.get();
    // The list may have changed during the fade.
    if (!src || index >= bgmList.size()) co_return;
    src->SetClip(bgmList[index]);
    src->SetVolume(PlayerPrefs::GetFloat(kVolumeKey, 0.0f));
    src->Play();
}

}  // namespace game
