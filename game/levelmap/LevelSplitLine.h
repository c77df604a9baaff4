#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

namespace game {

// The gate at the top of a route "Route_X": how many more stars open the next route, hidden when no
// closed lock lies ahead.
class LevelSplitLine : public engine::Behaviour {
public:
    // Scene-editor fields.
    engine::Ptr<engine::TextMesh> m_StarCountText;
    engine::Ptr<engine::GameObject> m_Tip_En;

    // The first level of the next route.
    int mNextLevelNumber = 0;

    void Start() override;
};

}  // namespace game
