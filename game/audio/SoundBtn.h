#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A switch button for the music or the sound effects, showing the switch's state.
class SoundBtn : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> m_ImageSoundOn;
    std::shared_ptr<engine::Sprite> m_ImageSoundOff;
    bool m_IsMusic = false;
    engine::Ptr<engine::SpriteRenderer> mImage;
    // The same switch as a UI button shows its state in its image.
    engine::Ptr<engine::Image> mUIImage;

    void UpdateImage();
    // Bound to the button: flips the switch it controls.
    void OnButtonClicked();

    void Start() override;
};

}  // namespace game
