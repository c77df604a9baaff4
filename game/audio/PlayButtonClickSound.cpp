#include "game/audio/PlayButtonClickSound.h"

#include "engine/core/GameObject.h"
#include "game/audio/SoundMgr.h"

// The interface layer is optional in this tree; without it there is no button to listen to.
#if __has_include("engine/ui/Button.h")
#include "engine/ui/Button.h"
#define OV_HAS_UI_BUTTON 1
#endif

namespace game {

void PlayButtonClickSound::Start() {
#ifdef OV_HAS_UI_BUTTON
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, [this] {
            if (!m_SoundName.empty()) SoundMgr::PlaySoundEffect(m_SoundName, 1.0f);
        });
    }
#endif
}

}  // namespace game
