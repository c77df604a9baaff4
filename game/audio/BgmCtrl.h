#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

enum class EBmgPlayType : int { EBPT_Rand = 0 };
enum class EBgmIndex : int { MENU = 0, GAME_LXL = 1, GAME_SL = 2 };

// A stand-alone music player on its object's audio source, switching tracks with a fade.
class BgmCtrl : public engine::Behaviour {
public:
    static inline BgmCtrl* instance = nullptr;

    std::vector<std::shared_ptr<engine::AudioClip>> bgmList;
    EBmgPlayType playType = EBmgPlayType::EBPT_Rand;  // kept for the scene data; not acted on
    engine::Ptr<engine::AudioSource> audioSrc;
    bool musicStarted = false;
    EBgmIndex bgmIndex = EBgmIndex::MENU;
    float fadeSpeed = 0.8f;  // volume per second

    // Fades the current track out, then plays bgmList[index] at the stored volume.
    void SwitchBgmByIndex(EBgmIndex index);
    void StartPlayMusic() { musicStarted = true; }
    engine::AudioSource* GetBmgAS() const { return audioSrc.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FadeTo(size_t index);
};

}  // namespace game
