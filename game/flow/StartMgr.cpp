#include "game/flow/StartMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/scene/LogoPlayer.h"

namespace game {

void StartMgr::Start() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    if (!LogoPlayer::mInstance) {
        // Nothing would ever call back: go on rather than stay on a blank screen.
        engine::Log::Warning("StartMgr: no logo player, going straight to the menu");
        GotoNextScene();
        return;
    }
    engine::Ptr<StartMgr> self(this);
    LogoPlayer::Play([self] {
        if (self) self->GotoNextScene();
    });
}

void StartMgr::GotoNextScene() { engine::SceneManager::LoadScene("Menu"); }

}  // namespace game
