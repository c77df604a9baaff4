#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// The switch for the colour symbols: flips the stored setting and shows the balls on screen (the field
// and the queue) in their new looks at once.
class ColorSymbolsBtn : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> m_ImageOn;
    std::shared_ptr<engine::Sprite> m_ImageOff;

    void UpdateImage();
    // Bound to the button.
    void OnButtonClicked();
    // The setting, with what is on screen refreshed.
    static void Apply(bool on);

    void Start() override;

private:
    engine::Ptr<engine::Image> mImage;
};

}  // namespace game
