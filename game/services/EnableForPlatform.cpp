#include "game/services/EnableForPlatform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

bool EnableForPlatform::IsEnabled() const {
    return std::find(mEnablePlatforms.begin(), mEnablePlatforms.end(), engine::CurrentPlatform()) != mEnablePlatforms.end();
}

void EnableForPlatform::Start() {
    mStarted = true;
    Check();
}

// The first enabling comes as the component is added, before the scene has set the list.
void EnableForPlatform::OnEnable() {
    if (mStarted) Check();
}

void EnableForPlatform::Check() {
    if (!IsEnabled()) gameObject()->SetActive(false);
}

}  // namespace game
