/*
 * Drives the map editor with injected input, one fixed frame at a time, and collects its state
 * into a report. Run opens the editor scene, plays the script's commands through a Session,
 * returns from a playtest still running and only then reads the report. Key and button presses get
 * a step before their release, so the engine sees the two in separate frames. The settling frames
 * of Open are left out of the reported count.
 */
#include "scenes/editor/EditorRunner.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/editor/EditorInput.h"
#include "game/editor/EditorPlaytest.h"
#include "game/editor/MapEditor.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "scenes/editor/EditorScene.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The walls settle a moment after the scene starts; a map made before that would measure them early.
constexpr float kSettleSeconds = 0.3f;
// A drag passes through this many evenly spaced points, so the editor sees motion and not a single
// jump.
constexpr int kDragSteps = 12;

class Session {
public:
    void Step() {
        Engine::Step(kFrame);
        ++frames;
    }
    void StepFor(float seconds) {
        // Rounds to the nearest frame: 0.3 s is 18 steps, 0.02 s is 1, and zero, negative or very
        // short times give none.
        for (int64_t n = static_cast<int64_t>(seconds / kFrame + 0.5f); n > 0; --n) Step();
    }
    static Vec2 Screen(float x, float y) {
        // Script coordinates are world positions on the z = 0 plane, so the same script hits the
        // same spot at another window size or camera position.
        Camera* cam = Camera::main();
        if (!cam) return {};
        Vec3 s = cam->WorldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }
    // mods is a bit set, so Ctrl with Shift injects two keys. Nothing steps here, which lets the
    // caller put them in the same frame as the main key.
    void Modifiers(uint8_t mods, bool down) {
        if (mods & kModCtrl) Input::InjectKey(KeyCode::LeftControl, down);
        if (mods & kModShift) Input::InjectKey(KeyCode::LeftShift, down);
        if (mods & kModAlt) Input::InjectKey(KeyCode::LeftAlt, down);
        if (mods & kModSuper) Input::InjectKey(KeyCode::LeftSuper, down);
    }
    void Key(const KeyChord& chord) {
        // Modifiers go down in the key's frame and come up one frame after it, so the chord is
        // still held when the key's release is processed.
        Modifiers(chord.modifiers, true);
        Input::InjectKey(chord.key, true);
        Step();
        Input::InjectKey(chord.key, false);
        Step();
        Modifiers(chord.modifiers, false);
        Step();
    }
    void Click(int button, float x, float y) {
        Vec2 s = Screen(x, y);
        Input::InjectMouseMove(s.x, s.y);
        Step();
        Input::InjectMouseButton(button, true);
        Step();
        Input::InjectMouseButton(button, false);
        Step();
    }
    void Drag(const EditorCommand& c, bool shift) {
        if (shift) Input::InjectKey(KeyCode::LeftShift, true);
        // Both ends are converted before the press, so a camera that moves during the drag does
        // not shift the target.
        Vec2 a = Screen(c.x1, c.y1), b = Screen(c.x2, c.y2);
        Input::InjectMouseMove(a.x, a.y);
        Step();
        Input::InjectMouseButton(0, true);
        Step();
        for (int i = 1; i <= kDragSteps; ++i) {
            const float t = static_cast<float>(i) / kDragSteps;
            Input::InjectMouseMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            Step();
        }
        Input::InjectMouseButton(0, false);
        Step();
        // Shift outlasts the button by one frame, so it is still held when the button's release is
        // processed.
        if (shift) Input::InjectKey(KeyCode::LeftShift, false);
        Step();
    }
    int64_t frames = 0;
};

}  // namespace

std::string EditorReport::ToJson() const {
    nlohmann::ordered_json j;
    j["mapName"] = mapName;
    j["dirty"] = dirty;
    j["ballCount"] = ballCount;
    j["selectedCount"] = selectedCount;
    j["undoDepth"] = undoDepth;
    j["colorCount"] = colorCount;
    j["lastError"] = lastError;
    j["status"] = status;
    j["inputShown"] = inputShown;
    j["holdingPen"] = holdingPen;
    j["scene"] = scene;
    j["frames"] = frames;
    return j.dump(2) + "\n";
}

EditorReport EditorRunner::Report() {
    EditorReport r;
    r.scene = SceneManager::ActiveSceneName();
    r.inputShown = EditorInput::IsVisible();
    MapEditor* e = MapEditor::mInstance;
    // With no editor instance the report still carries the scene name and the input's visibility;
    // the rest keeps its defaults.
    if (!e) return r;
    r.dirty = e->mDirty;
    r.undoDepth = static_cast<int>(e->mSnapshotList.size());
    r.lastError = e->mLastError;
    r.holdingPen = static_cast<bool>(e->mHoldingNewBall);
    if (e->m_CurColorCount) r.colorCount = e->m_CurColorCount->text();
    if (e->m_StatusText) r.status = e->m_StatusText->text();
    if (GameMap* map = e->mMap.get()) {
        r.mapName = map->mMapName;
        r.ballCount = map->GetBallCount();
        for (Ball* b : map->GetAllBalls()) r.selectedCount += b->mSelected ? 1 : 0;
    }
    return r;
}

void EditorRunner::Open() {
    Session session;
    SceneManager::LoadScene(EditorScene::kName);
    session.StepFor(kSettleSeconds);
}

int64_t EditorRunner::Play(const EditorScript& script) {
    Session session;
    for (const EditorCommand& c : script.commands()) {
        switch (c.kind) {
            case EditorCommand::Kind::Key: session.Key(c.chord); break;
            case EditorCommand::Kind::Type:
                Input::InjectText(c.text);
                session.Step();
                break;
            case EditorCommand::Kind::Click: session.Click(0, c.x1, c.y1); break;
            case EditorCommand::Kind::RightClick: session.Click(1, c.x1, c.y1); break;
            case EditorCommand::Kind::Drag: session.Drag(c, false); break;
            case EditorCommand::Kind::ShiftDrag: session.Drag(c, true); break;
            // For a wait, x1 holds seconds rather than a coordinate.
            case EditorCommand::Kind::Wait: session.StepFor(c.x1); break;
        }
    }
    return session.frames;
}

EditorReport EditorRunner::Run(const EditorScript& script) {
    Open();
    int64_t frames = Play(script);
    // A playtest still running ends here, so the report describes the editor.
    if (EditorPlaytest::IsRunning()) {
        EditorPlaytest::Return();
        // These settling frames do count, unlike those in Open: a script that played 100 frames is
        // reported as 118.
        Session session;
        session.StepFor(kSettleSeconds);
        frames += session.frames;
    }
    EditorReport r = Report();
    r.frames = frames;
    return r;
}
