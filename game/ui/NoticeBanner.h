#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows the notice board's new notices in a band across the top of whatever screen is up, in front of
// everything else, until the player taps it or it has been up for `m_ShowTime` seconds. Lives on the
// global objects root; the band itself belongs to the scene it is shown in.
class NoticeBanner : public engine::Behaviour {
public:
    static inline NoticeBanner* mInstance = nullptr;
    static constexpr int kSortingOrder = 30000;

    float m_ShowTime = 12.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The band now shown, or null.
    engine::GameObject* Band() const;
    void Dismiss();

private:
    void Show(const std::vector<std::string>& notices);

    int mSceneListener = -1;
    bool mSceneLoaded = false;
    float mShownFor = 0;
    engine::Ptr<engine::GameObject> mBand;
};

}  // namespace game
