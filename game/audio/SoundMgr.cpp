/*
 * Builds the audio sources for the music and the effects at Start, then drives them by scene name,
 * effect name or clip. The static play, stop and switch calls go through mInstance and do nothing
 * before Awake sets it. Scene loads and PlayMusic by name both end in PlaySceneMusic, which picks
 * a clip for PlayClip; that either starts it directly or runs the _CrossFade coroutine on the one
 * music source. The switches live in static flags and PlayerPrefs, and a change sets the flag,
 * fires the shared event and mutes or unmutes the sources.
 */
#include "game/audio/SoundMgr.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/EventMgr.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr const char* kMusicKey = "mMusicOn";
constexpr const char* kSndEffectKey = "mSndEffectOn";
constexpr const char* kSwitchEvent = "OnSndOnOffChanged";

AudioSource* MakeSource(GameObject* parent, std::string name) {
    GameObject* go = GameObject::Create(std::move(name), parent->transform());
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* src = go->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    return src;
}

}  // namespace

const std::vector<SoundMgr::SfxName>& SoundMgr::StandardSfxNames() {
    using P = ESoundPriority;
    static const std::vector<SfxName> names = {
        {"ShootNormal", P::Normal},     {"ShootLaser", P::Normal},      {"UseLaserItem", P::Important},
        {"BallHit1", P::NotImportant},  {"BallHit2", P::NotImportant},  {"BallHit3", P::NotImportant},
        {"BallHit4", P::NotImportant},  {"BallHit5", P::NotImportant},  {"BallHit6", P::NotImportant},
        {"BallHit7", P::NotImportant},  {"IcyBomb", P::Important},      {"IceBreak", P::Normal},
        {"Combo", P::Normal},           {"Compliment1", P::Important},  {"Compliment2", P::Important},
        {"Compliment3", P::Important},  {"CenterBreak", P::MostImportant}, {"Win", P::MostImportant},
        {"Lose", P::MostImportant},     {"UseSpinItem", P::Important},  {"SplitBall", P::Normal},
        {"FishInCenter", P::Important}, {"StarDing1", P::Important},    {"StarDing2", P::Important},
        {"StarDing3", P::Important},    {"Si", P::Normal},              {"GetItem", P::Important},
        {"ButtonClick", P::Normal},     {"UIClick", P::Normal},         {"CurtainClose", P::Normal},
        {"CurtainOpen", P::Normal},
    };
    return names;
}

std::vector<SfxConfig> SoundMgr::StandardSfxConfig() {
    std::vector<SfxConfig> config;
    for (const SfxName& n : StandardSfxNames())
        config.push_back({n.name, engine::Resources::Load<AudioClip>(std::string("Sfx/") + n.name), n.priority});
    return config;
}

std::vector<BgmConfig> SoundMgr::StandardBgmConfig() {
    static const std::pair<const char*, const char*> tracks[] = {
        {"Menu", "Music/Menu_1"}, {"Menu", "Music/Menu_2"}, {"Game", "Music/Game_1"}, {"Game", "Music/Game_2"}};
    std::vector<BgmConfig> config;
    // Menu and Game each appear twice; Start gathers such entries into one list per scene.
    for (const auto& [scene, path] : tracks) config.push_back({scene, engine::Resources::Load<AudioClip>(path)});
    return config;
}

void SoundMgr::Awake() {
    mInstance = this;
    // A key never saved reads as 1, so both switches start on. The flags are set in Awake, before
    // Start applies them to the sources.
    mMusicOn = PlayerPrefs::GetInt(kMusicKey, 1) > 0;
    mSndEffectOn = PlayerPrefs::GetInt(kSndEffectKey, 1) > 0;
}

void SoundMgr::Start() {
    AudioSource* bgm = MakeSource(gameObject(), "BgMusic");
    bgm->SetLoop(true);
    bgm->SetPriority(255);
    mBgmAudioSource = bgm;

    for (const SfxConfig& cfg : m_SfxConfig) {
        AudioSource* src = MakeSource(gameObject(), "sfx:" + cfg.m_SfxName);
        src->SetLoop(false);
        src->SetClip(cfg.m_Sfx);
        src->SetPriority(SourcePriority(cfg.m_Priority));
        mSfxAudioSources.push_back(src);
        // The first source keeps a repeated name. The later one is already in mSfxAudioSources, so
        // it is still muted with the others, but PlaySoundEffect cannot reach it.
        if (mSfxDic.contains(cfg.m_SfxName)) {
            Log::Error("SoundMgr:sfx name already exist:" + cfg.m_SfxName);
            continue;
        }
        mSfxDic.emplace(cfg.m_SfxName, src);
    }

    for (const BgmConfig& cfg : m_BgmConfig) mBgmDic[cfg.m_SceneName].push_back(cfg.m_Music);

    // The callback captures this, so OnDestroy has to remove the listener before the object goes.
    mSceneListener = engine::SceneManager::AddSceneLoadedListener([this](const std::string& s) { OnSceneLoaded(s); });

    // Runs after the sources exist, since these calls mute them; the loaded values are also
    // written back and announced to the SoundCtrl handlers.
    ApplyMusic(mMusicOn);
    ApplySndEffect(mSndEffectOn);

    // The listener hears only later loads, so the scene already active gets its music here.
    const std::string& active = engine::SceneManager::ActiveSceneName();
    if (mBgmDic.contains(active)) PlaySceneMusic(active, true);
}

void SoundMgr::OnDestroy() {
    if (mSceneListener) engine::SceneManager::RemoveListener(mSceneListener);
    mSceneListener = 0;
    // Another manager may have taken mInstance over in its Awake; its pointer must then stay.
    if (mInstance == this) mInstance = nullptr;
}

void SoundMgr::OnSceneLoaded(const std::string& scene) {
    // A scene with no entry keeps the current music, and the error log in PlaySceneMusic is not
    // reached.
    if (!mBgmDic.contains(scene)) return;
    Log::Info("PlaySceneMusic");
    PlaySceneMusic(scene, true);
}

void SoundMgr::PlaySoundEffect(std::string_view sfxName, float volume) {
    if (!mInstance) return;
    auto it = mInstance->mSfxDic.find(sfxName);
    if (it == mInstance->mSfxDic.end()) {
        Log::Error("SoundMgr:No sfx named:" + std::string(sfxName));
        return;
    }
    AudioSource* src = it->second.get();
    if (!src) return;
    // Each name has one source, so a repeat restarts the effect rather than overlapping it. The
    // switch is not tested here: while it is off the source is muted.
    src->SetVolume(volume);
    src->Play();
}

void SoundMgr::SetMusic(bool on) {
    if (mInstance) mInstance->ApplyMusic(on);
}

void SoundMgr::SetSndEffect(bool on) {
    if (mInstance) mInstance->ApplySndEffect(on);
}

void SoundMgr::ApplyMusic(bool on) {
    // The flag must change before the event fires, because SoundCtrl reads it in its handler.
    mMusicOn = on;
    PlayerPrefs::SetInt(kMusicKey, on ? 1 : 0);
    PlayerPrefs::Save();
    EventMgr::FireEvent(kSwitchEvent, std::string());
    if (AudioSource* src = mBgmAudioSource.get()) src->SetMute(!on);
}

void SoundMgr::ApplySndEffect(bool on) {
    mSndEffectOn = on;
    PlayerPrefs::SetInt(kSndEffectKey, on ? 1 : 0);
    PlayerPrefs::Save();
    EventMgr::FireEvent(kSwitchEvent, std::string());
    for (auto& p : mSfxAudioSources)
        if (AudioSource* src = p.get()) src->SetMute(!on);
}

void SoundMgr::PlayMusic(std::string_view sceneName, bool crossFade) {
    if (mInstance) mInstance->PlaySceneMusic(sceneName, crossFade);
}

void SoundMgr::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool crossFade) {
    if (mInstance) mInstance->PlayClip(clip, crossFade);
}

void SoundMgr::StopMusic(bool fadeOut) {
    if (!mInstance) return;
    AudioSource* src = mInstance->mBgmAudioSource.get();
    if (!src) return;
    // The routine id is kept so that PlayClip can tell a track that is fading out from one that
    // plays on.
    if (fadeOut)
        mInstance->mFadeOut = mInstance->StartCoroutine(mInstance->_FadeOut());
    else
        src->Stop();
}

void SoundMgr::PlaySceneMusic(std::string_view sceneName, bool crossFade) {
    Log::Info("PlayMusic");
    auto it = mBgmDic.find(sceneName);
    if (it == mBgmDic.end()) {
        Log::Error("SoundMgr.Play:SceneName Not found :" + std::string(sceneName));
        return;
    }
    const auto& list = it->second;
    if (list.empty()) {
        Log::Error("SoundMgr.Play:No music for scene :" + std::string(sceneName));
        return;
    }
    PlayClip(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))], crossFade);
}

void SoundMgr::PlayClip(const std::shared_ptr<AudioClip>& clip, bool crossFade) {
    AudioSource* src = mBgmAudioSource.get();
    if (!src) return;  // before Start: nothing to play on yet
    // The clip already playing goes on; the same clip stopped or fading out (a loss, StopMusic) plays
    // again, so the music never stays silent after a restart.
    if (src->clip() == clip && src->isPlaying() && !engine::RoutineScheduler::IsRunning(mFadeOut)) return;
    Log::Info("Play Music:" + (clip ? clip->name() : std::string("null")));
    if (crossFade) {
        // Ends a fade still running, in or out, so that two routines do not set the volume against
        // each other.
        StopAllCoroutines();
        StartCoroutine(_CrossFade(clip));
    } else {
        src->SetClip(clip);
        src->Play();
    }
}

// The music source is re-read after every wait: it may be gone by then.
engine::Routine SoundMgr::_CrossFade(std::shared_ptr<AudioClip> newClip) {
    AudioSource* src = mBgmAudioSource.get();
    if (!src) co_return;
    // Starts from the present volume, so a fade cut short continues from where it was instead of
    // jumping to full.
    float v = src->volume();
    if (src->isPlaying()) {
        // The step is the frame's time, about one unit of volume per second: at 0.02 a frame, 1.0
        // falls to 0.1 in about 45 frames. A source that is not playing skips this.
        while (v > 0.1f) {
            v = std::max(0.0f, v - engine::Time::DeltaTime());
            src->SetVolume(v);
            co_await engine::Wait::Frame();
            if (!(src = mBgmAudioSource.get())) co_return;
        }
    }
    src->Stop();
    co_await engine::Wait::Seconds(0.1f);
    if (!(src = mBgmAudioSource.get())) co_return;
    v = 0.1f;
    src->SetVolume(v);
    src->SetClip(std::move(newClip));
    src->Play();
    // Rises at the same rate and is clamped at 1.0, so the new clip ends at full volume whatever
    // the old volume was.
    while (v < 1.0f) {
        v = std::min(1.0f, v + engine::Time::DeltaTime());
        src->SetVolume(v);
        co_await engine::Wait::Frame();
        if (!(src = mBgmAudioSource.get())) co_return;
    }
}

engine::Routine SoundMgr::_FadeOut() {
    AudioSource* src = mBgmAudioSource.get();
    if (!src) co_return;
    float v = src->volume();
    // Unlike _CrossFade this goes right down to 0 before the stop. The clip is not cleared here,
    // which is why PlayClip also checks isPlaying.
    while (v > 0.0f) {
        v = std::max(0.0f, v - engine::Time::DeltaTime());
        src->SetVolume(v);
        co_await engine::Wait::Frame();
        if (!(src = mBgmAudioSource.get())) co_return;
    }
    src->Stop();
}

}  // namespace game
