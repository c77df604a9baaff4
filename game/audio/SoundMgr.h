#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/audio/SoundConfig.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// Plays each scene's music and the sound effects by name, and keeps the music and effects switches,
// which persist between runs. Lives for the whole run and follows every scene load.
class SoundMgr : public engine::Behaviour {
public:
    static inline SoundMgr* mInstance = nullptr;
    static inline bool mMusicOn = true;
    static inline bool mSndEffectOn = true;

    // Set by the scene builder before the manager starts.
    std::vector<BgmConfig> m_BgmConfig;
    std::vector<SfxConfig> m_SfxConfig;

    std::map<std::string, std::vector<std::shared_ptr<engine::AudioClip>>, std::less<>> mBgmDic;
    std::map<std::string, engine::Ptr<engine::AudioSource>, std::less<>> mSfxDic;
    std::vector<engine::Ptr<engine::AudioSource>> mSfxAudioSources;
    engine::Ptr<engine::AudioSource> mBgmAudioSource;

    // Every sound effect the game plays, with its priority, and the music loops of each scene, as shipped
    // in the resources ("Sfx/<name>", "Music/<name>").
    struct SfxName {
        const char* name;
        ESoundPriority priority;
    };
    static const std::vector<SfxName>& StandardSfxNames();
    static std::vector<SfxConfig> StandardSfxConfig();
    static std::vector<BgmConfig> StandardBgmConfig();

    // Plays a registered effect from its start at `volume`; an unknown name is logged.
    static void PlaySoundEffect(std::string_view sfxName, float volume = 1.0f);
    static void SetMusic(bool on);
    static void SetSndEffect(bool on);
    // One clip of the scene's list, picked at random.
    static void PlayMusic(std::string_view sceneName, bool crossFade = true);
    static void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool crossFade = true);
    static void StopMusic(bool fadeOut = true);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const std::string& scene);
    void PlaySceneMusic(std::string_view sceneName, bool crossFade);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool crossFade);
    void ApplyMusic(bool on);
    void ApplySndEffect(bool on);
    engine::Routine _CrossFade(std::shared_ptr<engine::AudioClip> newClip);
    engine::Routine _FadeOut();

    int mSceneListener = 0;
    engine::RoutineId mFadeOut;
};

}  // namespace game
