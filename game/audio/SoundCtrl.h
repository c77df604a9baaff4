#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/audio/SoundConfig.h"
#include "game/flow/EventMgr.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// Mutes the audio sources of its object while the switch of its type is off, and plays clips on them
// in turn so that a few can overlap.
class SoundCtrl : public engine::Behaviour {
public:
    ESoundType mSoundType = ESoundType::EST_Sound;
    std::vector<engine::Ptr<engine::AudioSource>> mAudioSrc;
    int curClipIdx = 0;

    // The next source in turn takes the clip (not looping) and plays it.
    void PlayClip(std::shared_ptr<engine::AudioClip> clip, bool loop = false);
    // Stops the first source holding the clip.
    void StopClip(const std::shared_ptr<engine::AudioClip>& clip);
    void StopAll();

    void OnSndOnOffChanged(const EventParam& param);

    void Start() override;
    void OnDestroy() override;

private:
    void ApplySwitches();
    bool mListening = false;
};

}  // namespace game
