#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/LevelData.h"
#include "game/editor/MapProver.h"
#include "game/field/BallTypes.h"
#include "game/field/MapSnapshot.h"

namespace engine {
class Dropdown;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Ball;
class GameMap;
class SceneBg;
class SlotLattice;
struct EditorSession;

// The map editor: opens, creates and saves level maps, places balls with the pen, selects by
// painting, changes, deletes, grows the cluster by rings and undoes up to 20 steps.
class MapEditor : public engine::Behaviour {
public:
    static inline MapEditor* mInstance = nullptr;

    engine::Ptr<GameMap> mMap;
    bool mDirty = false;
    engine::Ptr<engine::GameObject> m_DirtySign;
    engine::Ptr<engine::Text> m_CurMapName;
    engine::Ptr<engine::Text> m_CurColorCount;
    engine::Ptr<engine::Dropdown> m_BallTypeDropdown;
    engine::Ptr<engine::Dropdown> m_ColorTypeDropdown;
    // The status line: the last message, the slot under the mouse, the bot's verdict.
    engine::Ptr<engine::Text> m_StatusText;
    engine::Ptr<engine::Text> m_SlotText;
    engine::Ptr<SlotLattice> m_Lattice;
    // The level's background, as the game shows it behind the field.
    engine::Ptr<SceneBg> m_SceneBg;

    bool mMouseDown = false;
    engine::Vec3 mMouseDownPos;
    engine::Ptr<engine::GameObject> mHoldingNewBall;
    uint16_t mCurLevelID = 0;
    StaticData::LevelData mCurLevelData;
    std::deque<MapSnapshot> mSnapshotList;
    std::vector<engine::Ptr<Ball>> mMouseTouchedBalls;
    // The open map's file could not be read whole: saving would replace it, so it waits for a yes.
    bool mLoadFailed = false;
    std::string mLastError;

    static constexpr size_t kMaxSnapshots = 20;
    static constexpr const char* kNoMapName = "未打开关卡";
    static constexpr const char* kNameTip = "输入关卡名称：";
    static constexpr const char* kOverwriteTip = "地图文件读取失败，保存将覆盖原文件。输入 yes 确认覆盖：";
    static constexpr float kPenDepth = -0.1f;
    // Names of the kind list, by EBallType value.
    static const std::vector<std::string>& BallTypeNames();

    // --- commands
    void OnCreateMapBtn();
    void OnLoadMapBtn();
    void OnSaveMapBtn();
    void OnCreateOneBtn();
    void OnDeleteBalls();
    void RestoreSnapshot();
    void OnChangeColorBtn();
    void OnCreateBallLayerBtn();
    void InputCmd();
    void OnSelectAllBtn();
    void OnSelectNoneBtn();
    // Beyond the table: play the open map in the game, let the bot play it, wipe the saved player data.
    void OnPlaytestBtn();
    void OnProveBtn();
    void OnDeleteDataBtn();

    // What the prompt's answers do (the naming checks, then create or open).
    void CreateMap(const std::string& name);
    void OpenMap(const std::string& name);
    void ApplyPenCommand(const std::string& text);

    EBallType PenBallType() const;
    EColorType PenColorType() const;
    void UpdateColorCount();
    // "当前颜色数量: n  数据表填写颜色数量：m", with n in red when the table allows fewer colours.
    static std::string ColorCountText(int mapColors, int tableColors);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class NameUse { Create, Open };
    bool CheckMapName(const std::string& name, NameUse use);
    void MakeEmptyMap(const std::string& name);
    void HoldClusterStill();
    void TakeSnapshot();
    void SetDirty(bool dirty);
    void AfterBallsChanged();
    void ShowMapName(const std::string& name);
    void Fail(const std::string& message);
    void Say(const std::string& message);
    bool SaveNow();
    void FillLists();
    engine::Vec3 MouseWorldPoint() const;
    void UpdatePen();
    void UpdatePainting();
    void UpdateSlotUnderMouse();
    void RunShortcuts();
    void RestoreSession(EditorSession& session);
    EditorSession MakeSession() const;

    MapProver mProver;
    std::string mShownSlot;
    std::string mShownBackground;
    engine::Ptr<engine::GameObject> mBackground;
};

}  // namespace game
