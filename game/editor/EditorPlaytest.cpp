#include "game/editor/EditorPlaytest.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/field/Ball.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/ui/DebugMode.h"

namespace game {

void EditorPlaytest::Begin(EditorSession session, const std::string& mapText) {
    // Listeners do not outlive an engine run, so the watch is set up afresh each time.
    if (sListener >= 0) engine::SceneManager::RemoveListener(sListener);
    sListener = engine::SceneManager::AddSceneLoadedListener(&EditorPlaytest::OnSceneLoaded);
    const uint16_t level = session.levelID;
    engine::Resources::SetBytesOverride("Map/" + std::to_string(level),
                                        std::vector<uint8_t>(mapText.begin(), mapText.end()));
    sSession = std::move(session);
    sRunning = true;
    // The game shows the map as a player sees it: Rand drawn, ice fading in to opaque.
    Ball::sInEditorMode = false;
    GlobalData::sCurLevel = level;
    GameLogic::LoadLevelData(level);
    engine::Log::Info("Playtest:" + std::to_string(level));
    engine::SceneManager::LoadScene(kGameScene);
}

std::optional<EditorSession> EditorPlaytest::TakeSession() {
    if (sRunning) return std::nullopt;
    std::optional<EditorSession> s = std::move(sSession);
    sSession.reset();
    return s;
}

void EditorPlaytest::Return() {
    if (!sRunning) return;
    sRunning = false;
    engine::Resources::ClearBytesOverrides();
    Ball::sInEditorMode = true;
    engine::SceneManager::LoadScene(kEditorScene);
}

void EditorPlaytest::OnSceneLoaded(const std::string& scene) {
    if (!sRunning) return;
    if (scene == kGameScene) {
        // Played levels neither record progress nor award items.
        engine::GameObject* watcher = engine::GameObject::Create("EditorPlaytest");
        watcher->AddComponent<DebugMode>();
        watcher->AddComponent<EditorPlaytest>();
    } else if (scene != kEditorScene) {
        Return();  // the game left for another scene (its return button)
    }
}

void EditorPlaytest::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        Return();
        return;
    }
    GameLogic* logic = GameLogic::mInstance;
    if (logic && logic->mGameResult != EGameResult::NotYet) {
        mResultTime += engine::Time::UnscaledDeltaTime();
        if (mResultTime >= kResultSeconds) Return();
    }
}

}  // namespace game
