#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// A button that flips a stored on/off setting and shows its state with one of two images.
class SettingSwitch : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> m_ImageOn;
    std::shared_ptr<engine::Sprite> m_ImageOff;
    // The setting: read on every redraw, written on every tap.
    std::function<bool()> m_IsOn;
    std::function<void(bool)> m_SetOn;

    void UpdateImage();
    // Bound to the button.
    void OnButtonClicked();

    void Start() override;

private:
    engine::Ptr<engine::Image> mImage;
};

}  // namespace game
