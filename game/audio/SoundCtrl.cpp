/*
 * Follows one of the two SoundMgr switches and plays clips on the audio sources of its own object.
 * Start collects those sources, applies the switch at once and then listens for OnSndOnOffChanged,
 * so a later change in SoundMgr reaches ApplySwitches again. PlayClip, StopClip and StopAll work
 * on the list that Start fills.
 */
#include "game/audio/SoundCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundMgr.h"

namespace game {

void SoundCtrl::Start() {
    mAudioSrc.clear();
    for (engine::AudioSource* src : gameObject()->GetComponents<engine::AudioSource>()) mAudioSrc.emplace_back(src);
    ApplySwitches();
    EventMgr::AddEventHandler("OnSndOnOffChanged", EventHandler::Make(this, &SoundCtrl::OnSndOnOffChanged));
    mListening = true;
}

void SoundCtrl::OnDestroy() {
    // Without a Start there is no handler to remove.
    if (mListening)
        EventMgr::RemoveEventHandler("OnSndOnOffChanged", EventHandler::Make(this, &SoundCtrl::OnSndOnOffChanged));
    mListening = false;
}

void SoundCtrl::OnSndOnOffChanged(const EventParam&) { ApplySwitches(); }

void SoundCtrl::ApplySwitches() {
    bool on = mSoundType == ESoundType::EST_Music ? SoundMgr::mMusicOn : SoundMgr::mSndEffectOn;
    for (auto& p : mAudioSrc)
        if (engine::AudioSource* src = p.get()) src->SetMute(!on);
}

void SoundCtrl::PlayClip(std::shared_ptr<engine::AudioClip> clip, bool /*loop*/) {
    if (mAudioSrc.empty()) return;  // no source on the object: nothing to play on
    // The index moves before use, so with three sources the clips go to 1, 2, 0, 1; a single
    // source wraps to 0 each time.
    curClipIdx += 1;
    if (curClipIdx < 0 || curClipIdx >= static_cast<int>(mAudioSrc.size())) curClipIdx = 0;
    engine::AudioSource* src = mAudioSrc[static_cast<size_t>(curClipIdx)].get();
    if (!src) return;
    src->SetClip(std::move(clip));
    src->SetLoop(false);
    src->Play();
}

void SoundCtrl::StopClip(const std::shared_ptr<engine::AudioClip>& clip) {
    for (auto& p : mAudioSrc) {
        engine::AudioSource* src = p.get();
        if (src && src->clip() == clip) {
            src->Stop();
            return;
        }
    }
}

void SoundCtrl::StopAll() {
    for (auto& p : mAudioSrc)
        if (engine::AudioSource* src = p.get()) src->Stop();
}

}  // namespace game
