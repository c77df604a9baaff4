#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// A special placement for one screen shape (either orientation): on that shape the object is shifted by
// m_PosDelta and scaled to m_Scale when it starts; on any other shape nothing changes.
class UIScaleForScreen : public engine::Behaviour {
public:
    engine::Vec3 m_PosDelta;
    float m_Scale = 1.0f;
    int m_WhenScreenWidth = 0;
    int m_WhenScreenHeight = 0;

    // Whether the current screen has the shape m_WhenScreenWidth × m_WhenScreenHeight.
    bool MatchesScreen() const;

    void Start() override;
};

}  // namespace game
