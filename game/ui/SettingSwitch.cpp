/*
 * Keeps no on/off state of its own: a tap writes the opposite of the current setting and then
 * reads it back to choose the image. Without m_IsOn it shows the off image.
 */
#include "game/ui/SettingSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void SettingSwitch::Start() {
    mImage = GetComponent<engine::Image>();
    UpdateImage();
}

void SettingSwitch::UpdateImage() {
    const bool on = m_IsOn && m_IsOn();
    if (engine::Image* image = mImage.get()) image->SetSprite(on ? m_ImageOn : m_ImageOff);
}

void SettingSwitch::OnButtonClicked() {
    if (m_IsOn && m_SetOn) m_SetOn(!m_IsOn());
    UpdateImage();
}

}  // namespace game
