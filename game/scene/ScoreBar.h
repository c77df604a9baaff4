#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class WorldSlider;

// The bar at the top of the play screen: it fills as the cluster is cleared, with the three star marks
// where the stars are earned. A mark shows a caged fish until its star is earned, a free one after.
class ScoreBar : public engine::Behaviour {
public:
    using Template = std::function<engine::GameObject*()>;

    static inline ScoreBar* mInstance = nullptr;

    // Scene-editor values.
    engine::Ptr<WorldSlider> m_ScoreProgress;
    std::vector<engine::Ptr<engine::SpriteRenderer>> m_StarList;
    std::vector<std::shared_ptr<engine::Sprite>> m_NomalFishSprites;
    std::vector<std::shared_ptr<engine::Sprite>> m_CageFishSprites;
    Template m_ScorePassStarEffectPrefab;

    float mProgressValue = 0;
    int mCurBallCount = 0;
    int mMaxBallCount = 0;

    // The level's initial count of burstable balls: places the marks along the bar.
    static void SetMaxBallCount(int maxCount);
    // The current count: updates the marks' fish, announces passed stars and moves the bar's target.
    static void SetBallCount(int ballCount);
    // World position of star mark idx (0..2); the zero vector (logged) for any other index.
    static engine::Vec3 GetStarWorldPos(int idx);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyMaxBallCount(int maxCount);
    void ApplyBallCount(int ballCount);
    engine::SpriteRenderer* Mark(size_t i) const;
};

}  // namespace game
