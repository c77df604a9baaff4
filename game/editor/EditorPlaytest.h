#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/editor/EditorSession.h"

namespace game {

// Plays the editor's open map in the real game scene on its level's rules. Esc, leaving the game
// scene, or the end of the level brings the editor back with the map and its undo history as they were.
// The component watches the game scene while a playtest runs.
class EditorPlaytest : public engine::Behaviour {
public:
    static constexpr const char* kEditorScene = "MapEditor";
    static constexpr const char* kGameScene = "Game";
    // How long the result stays on screen before the editor returns.
    static constexpr float kResultSeconds = 2.5f;

    // Keeps `session` aside, hands the map text to the game as the level's map and loads the game scene.
    static void Begin(EditorSession session, const std::string& mapText);
    static bool IsRunning() { return sRunning; }
    // The session kept by the last playtest, once the editor scene is back (taken once).
    static std::optional<EditorSession> TakeSession();
    // Ends the playtest and loads the editor scene.
    static void Return();

    void Update() override;

private:
    static void OnSceneLoaded(const std::string& scene);
    static inline bool sRunning = false;
    static inline int sListener = -1;
    static inline std::optional<EditorSession> sSession;
    float mResultTime = 0;
};

}  // namespace game
