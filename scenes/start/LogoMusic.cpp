/*
 * Builds one object with a looping audio source, the list of music tracks and a sound control set
 * to the music type.
 */
#include "scenes/start/LogoMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/audio/BgmCtrl.h"
#include "game/audio/SoundCtrl.h"

void LogoMusic::Build() {
    engine::GameObject* go = engine::GameObject::Create("BgmCtrl");
    auto* src = go->AddComponent<engine::AudioSource>();
    // Adding the source starts no sound by itself; playing is left to other code.
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    auto* bgm = go->AddComponent<game::BgmCtrl>();
    // In the order of EBgmIndex: the menu's track, then the two play tracks.
    for (const char* path : {"Music/Menu_1", "Music/Game_1", "Music/Game_2"})
        bgm->bgmList.push_back(engine::Resources::Load<engine::AudioClip>(path));
    go->AddComponent<game::SoundCtrl>()->mSoundType = game::ESoundType::EST_Music;
}
