#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace game {

// How much a sound effect matters when the channels run out.
enum class ESoundPriority : int { NotImportant = 0, Normal = 1, Important = 2, MostImportant = 3 };

// The audio source priority of each level: 64, 128, 200, 255.
constexpr int SourcePriority(ESoundPriority p) {
    switch (p) {
        case ESoundPriority::NotImportant: return 64;
        case ESoundPriority::Normal: return 128;
        case ESoundPriority::Important: return 200;
        case ESoundPriority::MostImportant: return 255;
    }
    return 128;
}

// Which switch a sound control follows.
enum class ESoundType : int { EST_Sound = 0, EST_Music = 1 };

// One music clip of a scene; several entries may name the same scene.
struct BgmConfig {
    std::string m_SceneName;
    std::shared_ptr<engine::AudioClip> m_Music;
};

// One sound effect by name.
struct SfxConfig {
    std::string m_SfxName;
    std::shared_ptr<engine::AudioClip> m_Sfx;
    ESoundPriority m_Priority = ESoundPriority::Normal;
};

}  // namespace game
