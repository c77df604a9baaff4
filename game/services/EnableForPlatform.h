#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PlatformId.h"

namespace game {

// Keeps its object active only on the listed platforms.
class EnableForPlatform : public engine::Behaviour {
public:
    std::vector<engine::PlatformId> mEnablePlatforms;

    bool IsEnabled() const;

    void Start() override;
    void OnEnable() override;

private:
    void Check();

    bool mStarted = false;
};

}  // namespace game
