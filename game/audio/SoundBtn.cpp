#include "game/audio/SoundBtn.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundMgr.h"
#include "game/ui/ButtonMessages.h"

namespace game {

// A sprite button can flip the switch by naming this operation.
static const bool kClickRegistered = [] {
    ButtonMessages::Register<SoundBtn>("OnButtonClicked", &SoundBtn::OnButtonClicked);
    return true;
}();

void SoundBtn::Start() {
    mImage = GetComponent<engine::SpriteRenderer>();
    mUIImage = GetComponent<engine::Image>();
    UpdateImage();
}

void SoundBtn::UpdateImage() {
    bool on = m_IsMusic ? SoundMgr::mMusicOn : SoundMgr::mSndEffectOn;
    const auto& shown = on ? m_ImageSoundOn : m_ImageSoundOff;
    // A sprite renderer always draws its sprite at native size.
    if (engine::SpriteRenderer* image = mImage.get()) image->SetSprite(shown);
    if (engine::Image* image = mUIImage.get()) {
        image->SetSprite(shown);
        image->SetNativeSize();
    }
}

void SoundBtn::OnButtonClicked() {
    if (m_IsMusic)
        SoundMgr::SetMusic(!SoundMgr::mMusicOn);
    else
        SoundMgr::SetSndEffect(!SoundMgr::mSndEffectOn);
    UpdateImage();
}

}  // namespace game
