#include "game/levelmap/CC_LevelStarCount.h"

#include "engine/core/GameObject.h"
#include "game/flow/GlobalData.h"

namespace game {

void CC_LevelStarCount::Start() {
    const bool keep = m_LevelID >= 1 && m_LevelID <= GlobalData::sMaxLevelCnt &&
                      GlobalData::GetLevelStars(m_LevelID) == m_EqualsStarCount;
    if (keep) return;
    // Gone from this frame's drawing already; the object itself goes at the end of the frame.
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

}  // namespace game
