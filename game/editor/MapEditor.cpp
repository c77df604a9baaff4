/*
 * Runs the map workflow: a level's map is created or opened by name, its balls are edited, and the
 * result is saved, playtested or handed to the prover. Buttons and shortcuts lead to the same
 * methods. Edits push a snapshot first, change the GameMap, and then call AfterBallsChanged to
 * bring the colour count and the lattice up to date. CheckMapName has to succeed before
 * MakeEmptyMap, because it sets the level whose background is shown. A playtest leaves the scene,
 * so the editing state travels in an EditorSession that Start picks up again.
 */
#include "game/editor/MapEditor.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/data/StaticDataMgr.h"
#include "game/editor/DeleteData.h"
#include "game/editor/EditorInput.h"
#include "game/editor/EditorPlaytest.h"
#include "game/editor/EditorSession.h"
#include "game/editor/PenCommands.h"
#include "game/editor/SlotLattice.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/BallSignificantData.h"
#include "game/field/GameMap.h"
#include "game/field/MapFile.h"
#include "game/scene/SceneBg.h"
#include "game/ui/H.h"

namespace game {

using engine::Input;

namespace {


// Gives the picture for a kind in the pen's dropdown. Plain coloured balls take the default branch
// and are shown by the red one.
std::shared_ptr<engine::Sprite> KindSprite(EBallType kind) {
    switch (kind) {
        case EBallType::Ice: return Ball::IceSprite();
        case EBallType::Stone: return Ball::StoneSprite();
        case EBallType::Bomb: return Ball::BombSprite();
        case EBallType::IcyBomb: return Ball::IcyBombSprite();
        case EBallType::Spliting: return engine::Resources::Load<engine::Sprite>("Balls/Split_Green_2");
        case EBallType::Changing: return engine::Resources::Load<engine::Sprite>("Balls/Changing_Purple_3");
        default: return Ball::GetBallSprite(EColorType::Red);
    }
}

}  // namespace

// The order must match the values of EBallType, since callers index this list with the cast enum.
// FillLists reads entries 0 to kBallTypeCount - 1, so a new kind needs a name here too.
const std::vector<std::string>& MapEditor::BallTypeNames() {
    static const std::vector<std::string> names{"彩球", "冰球", "石头", "炸弹", "冰炸弹", "分裂", "变色"};
    return names;
}

// Marks the map's count in red when the table promises fewer colours than the map uses. With 5 on
// the map and 4 in the table the 5 is red; with 4 and 4, or 3 and 4, the text stays plain.
std::string MapEditor::ColorCountText(int mapColors, int tableColors) {
    if (tableColors < mapColors)
        return "当前颜色数量:<color=red> " + std::to_string(mapColors) + "</color>  数据表填写颜色数量：" +
               std::to_string(tableColors);
    return "当前颜色数量: " + std::to_string(mapColors) + "  数据表填写颜色数量：" + std::to_string(tableColors);
}

void MapEditor::Awake() { mInstance = this; }

void MapEditor::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void MapEditor::Start() {
    auto& tables = StaticData::StaticDataMgr::mInstance();
    if (tables.mLevelDataMap.empty()) tables.LoadData();  // once per run; the global root may have loaded them
    ShowMapName(kNoMapName);
    if (m_CurColorCount) m_CurColorCount->SetText("");
    FillLists();
    Ball::sInEditorMode = true;
    SetDirty(false);
    // There is a session only after a playtest has ended, and it can be taken once. Otherwise the
    // editor starts without a map, which is why the handlers test mMap.
    if (std::optional<EditorSession> session = EditorPlaytest::TakeSession()) RestoreSession(*session);
}

// Options are added in enum order, so a dropdown's index is the enum value. PenBallType and
// PenColorType cast it straight back, and RestoreSession stores it as a plain number.
void MapEditor::FillLists() {
    if (m_BallTypeDropdown) {
        std::vector<engine::Dropdown::OptionData> kinds;
        for (int k = 0; k < kBallTypeCount; ++k)
            kinds.push_back({BallTypeNames()[k], KindSprite(static_cast<EBallType>(k))});
        m_BallTypeDropdown->ClearOptions();
        m_BallTypeDropdown->AddOptions(kinds);
        m_BallTypeDropdown->SetValueWithoutNotify(0);
    }
    if (m_ColorTypeDropdown) {
        std::vector<engine::Dropdown::OptionData> colors;
        for (int c = 0; c < kColorTypeCount; ++c) {
            const auto color = static_cast<EColorType>(c);
            colors.push_back({std::string(ColorTypeName(color)), Ball::GetBallSprite(color)});
        }
        m_ColorTypeDropdown->ClearOptions();
        m_ColorTypeDropdown->AddOptions(colors);
        m_ColorTypeDropdown->SetValueWithoutNotify(0);
    }
}

// A missing dropdown counts as index 0, and an index outside the enum falls back to a plain
// coloured ball.
EBallType MapEditor::PenBallType() const {
    const int v = m_BallTypeDropdown ? m_BallTypeDropdown->value() : 0;
    return IsValidBallType(v) ? static_cast<EBallType>(v) : EBallType::Color;
}

EColorType MapEditor::PenColorType() const {
    const int v = m_ColorTypeDropdown ? m_ColorTypeDropdown->value() : 0;
    return IsValidColorType(v) ? static_cast<EColorType>(v) : EColorType::Rand;
}

// ------------------------------------------------------------------------------------------------
// Status

void MapEditor::ShowMapName(const std::string& name) {
    if (m_CurMapName) m_CurMapName->SetText(name);
}

void MapEditor::SetDirty(bool dirty) {
    mDirty = dirty;
    if (m_DirtySign) m_DirtySign->SetActive(dirty);
}

void MapEditor::Say(const std::string& message) {
    if (m_StatusText) m_StatusText->SetText(message);
}

// Reports in three places: the log, mLastError, and the status line in red. A later Say overwrites
// the status line but leaves mLastError as it is.
void MapEditor::Fail(const std::string& message) {
    engine::Log::Error(message);
    mLastError = message;
    Say("<color=#ff7a7a>" + message + "</color>");
}

void MapEditor::UpdateColorCount() {
    if (!m_CurColorCount) return;
    const int n = mMap ? mMap->GetBallsColorCount() : 0;
    m_CurColorCount->SetText(ColorCountText(n, mCurLevelData.mBallColorCount));
}

// Call this after the set of balls or their colours has changed; the colour count and the lattice
// are refreshed here and do not follow the map by themselves.
void MapEditor::AfterBallsChanged() {
    UpdateColorCount();
    if (m_Lattice) m_Lattice->Refresh(mMap.get());
}

// ------------------------------------------------------------------------------------------------
// Naming, creating, opening, saving

bool MapEditor::CheckMapName(const std::string& name, NameUse use) {
    // A usable name is a number that has a row in the level table. Create also needs the file to
    // be absent, and Open needs it to be present. On success mCurLevelID and mCurLevelData
    // describe the named level.
    if (name.empty()) {
        Fail("Name can't be null");
        return false;
    }
    const std::optional<uint16_t> id = MapFile::ParseMapName(name);
    if (!id) {
        Fail("Map name must be equal with map id. Number only");
        return false;
    }
    const StaticData::LevelData* level = StaticData::StaticDataMgr::mInstance().mLevelDataMap.Find(*id);
    if (!level) {
        Fail("No map id of " + name + " in Level.Xml. Add to Level.Xml first");
        return false;
    }
    // With an error code, exists does not throw on a file system error; it returns false, and the
    // name is treated as having no file.
    std::error_code ec;
    const bool exists = std::filesystem::exists(GameMap::EditorMapFile(name), ec);
    if (use == NameUse::Create && exists) {
        mCurLevelID = *id;
        mCurLevelData = *level;
        Fail("Name already exists");
        return false;
    }
    if (use == NameUse::Open && !exists) {
        Fail("File Not exist:Resources/Map/" + name + ".bytes");
        return false;
    }
    mCurLevelID = *id;
    mCurLevelData = *level;
    return true;
}

void MapEditor::OnCreateMapBtn() {
    // The answer comes in a later frame, when the editor may be gone, so the callback holds a Ptr
    // and tests it. Cancel needs no handler, as the prompt skips an empty one.
    EditorInput::Show(kNameTip, [self = engine::Ptr<MapEditor>(this)](const std::string& t) {
        if (self) self->CreateMap(t);
    }, nullptr);
}

void MapEditor::OnLoadMapBtn() {
    EditorInput::Show(kNameTip, [self = engine::Ptr<MapEditor>(this)](const std::string& t) {
        if (self) self->OpenMap(t);
    }, nullptr);
}

// Replaces the current map with an empty one for the level in mCurLevelData. It leaves the map
// marked as changed, with an empty undo history and no load failure; callers that want another
// state must set it afterwards.
void MapEditor::MakeEmptyMap(const std::string& name) {
    if (mMap) engine::Object::Destroy(mMap->gameObject());
    // Catches a GameMap object that mMap does not point to.
    if (engine::GameObject* old = engine::GameObject::Find("GameMap")) engine::Object::Destroy(old);
    engine::GameObject* obj = engine::GameObject::Create("GameMap");
    obj->transform()->SetPosition({0, 0, 0});
    mMap = obj->AddComponent<GameMap>();
    mMap->mIsInEditorMode = true;  // also decided from the scene's name when it wakes
    mMap->InitEmptyMap(name, {0, 0, 0});
    HoldClusterStill();
    // The background is rebuilt only when the level names a different one, so moving between
    // levels with the same background keeps the one in place.
    if (m_SceneBg && mShownBackground != mCurLevelData.mMapName) {
        mShownBackground = mCurLevelData.mMapName;
        if (mBackground) engine::Object::Destroy(mBackground.get());
        mBackground = SceneBg::PlaceBackground(mShownBackground, m_SceneBg->transform());
        m_SceneBg->InitFishes();
    }
    mLoadFailed = false;
    AfterBallsChanged();
    SetDirty(true);
    mSnapshotList.clear();
}

void MapEditor::HoldClusterStill() {
    // Nothing turns the cluster while it is edited; a kinematic centre keeps it that way.
    if (BallCenter* center = mMap ? mMap->GetCenter() : nullptr)
        if (auto* body = center->gameObject()->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

// Writes nothing to disk. The map keeps the unsaved mark from MakeEmptyMap until SaveNow succeeds.
void MapEditor::CreateMap(const std::string& name) {
    if (!CheckMapName(name, NameUse::Create)) return;
    MakeEmptyMap(name);
    ShowMapName("当前地图:" + name);
    UpdateColorCount();
    Say("新地图 " + name);
}

void MapEditor::OpenMap(const std::string& name) {
    // The name is checked before the current map is torn down, so a refused name leaves that map
    // open.
    if (!CheckMapName(name, NameUse::Open)) return;
    if (mMap) {
        mMap->DestroyMap();
        engine::Object::Destroy(mMap->gameObject());
        mMap = nullptr;
    }
    MakeEmptyMap(name);
    const bool whole = mMap->LoadMap(name);
    // A map whose file failed to load still gets a centre, so the designer can go on working.
    if (!mMap->GetCenter()) mMap->InitEmptyMap(name, {0, 0, 0});
    // MakeEmptyMap held the centre it made; the lines above may have put another in its place,
    // which has to be held as well.
    HoldClusterStill();
    ShowMapName("当前地图:" + name);
    AfterBallsChanged();
    SetDirty(false);
    // Has to come after MakeEmptyMap, which clears the flag. While it is set, OnSaveMapBtn asks
    // before it replaces the file.
    mLoadFailed = !whole;
    if (mLoadFailed)
        Fail("Map file is broken:Resources/Map/" + name + ".bytes; saving asks before replacing it");
    else
        Say("已打开 " + name + "  (" + std::to_string(mMap->GetBallCount()) + " 球)");
}

// Needs an open map; both callers check for one. The unsaved mark is cleared first and put back if
// SaveMap fails. A successful save also ends the load failure, so later saves no longer ask.
bool MapEditor::SaveNow() {
    SetDirty(false);
    if (!mMap->SaveMap()) {
        SetDirty(true);
        Fail("Map save failed:Resources/Map/" + mMap->mMapName + ".bytes");
        return false;
    }
    mLoadFailed = false;
    Say("已保存 " + mMap->mMapName);
    return true;
}

void MapEditor::OnSaveMapBtn() {
    if (!mMap) return;
    if (!mLoadFailed) {
        SaveNow();
        return;
    }
    Fail("Save refused:the map file could not be read; confirm to replace it");
    EditorInput::Show(kOverwriteTip, [self = engine::Ptr<MapEditor>(this)](const std::string& t) {
        // The map is tested again, because it may have gone while the prompt was open.
        if (!self || !self->mMap) return;
        if (t == "yes")
            self->SaveNow();
        else
            self->Say("未保存");
    }, nullptr);
}

// ------------------------------------------------------------------------------------------------
// Edits

void MapEditor::TakeSnapshot() {
    // Must run before an edit, so that the newest entry is the state undo returns to. Once
    // kMaxSnapshots entries are held, one more pushes out the oldest.
    if (!mMap) return;
    mSnapshotList.push_back(mMap->CreateSnapshot());
    while (mSnapshotList.size() > kMaxSnapshots) mSnapshotList.pop_front();
}

void MapEditor::RestoreSnapshot() {
    // Each undo uses up the newest snapshot, and the state it replaces is not kept, so there is no
    // redo.
    if (!mMap || mSnapshotList.empty()) return;
    mMap->RestoreFromSnapshot(mSnapshotList.back());
    mSnapshotList.pop_back();
    AfterBallsChanged();
}

void MapEditor::OnCreateOneBtn() {
    // One pen ball at a time: while one is held, a further request is ignored.
    if (mHoldingNewBall || !mMap) return;
    engine::GameObject* pen = engine::Resources::Instantiate("BallPrefabs/Ball");
    if (!pen) return;
    pen->SetName("HoldingBall");
    // The pen passes over the cluster without pushing it.
    for (engine::Collider* c : pen->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    engine::Vec3 p = MouseWorldPoint();
    pen->transform()->SetPosition({p.x, p.y, kPenDepth});
    // The held ball takes its kind and colour from the dropdowns here, and UpdatePen later places
    // what the ball carries.
    if (Ball* ball = pen->GetComponent<Ball>()) ball->SetBallType(PenBallType(), PenColorType());
    mHoldingNewBall = pen;
    UpdateColorCount();
}

void MapEditor::OnDeleteBalls() {
    if (!mMap) return;
    TakeSnapshot();
    SetDirty(true);
    for (Ball* ball : mMap->GetAllBalls())
        if (ball->mSelected) mMap->DeleteBall(ball);
    AfterBallsChanged();
}

void MapEditor::OnChangeColorBtn() {
    if (!mMap) return;
    TakeSnapshot();
    SetDirty(true);
    for (Ball* ball : mMap->GetAllBalls())
        if (ball->mSelected) ball->SetBallType(PenBallType(), PenColorType());
    AfterBallsChanged();
}

void MapEditor::OnCreateBallLayerBtn() {
    if (!mMap) return;
    // Rings end where map files do.
    for (int P = 0; P < 6; ++P)
        if (mMap->GetBall(MapFile::kMaxLayer, P, 0)) {
            // Refusing before TakeSnapshot leaves the undo history and the unsaved mark untouched.
            Fail("Ring limit:layer " + std::to_string(MapFile::kMaxLayer) + " is the outermost a map may use");
            return;
        }
    TakeSnapshot();
    SetDirty(true);
    mMap->CreateANewLayerBalls(PenBallType(), PenColorType());
    AfterBallsChanged();
}

void MapEditor::InputCmd() {
    EditorInput::Show(PenCommands::kTip, [self = engine::Ptr<MapEditor>(this)](const std::string& t) {
        if (self) self->ApplyPenCommand(t);
    }, nullptr);
}

void MapEditor::ApplyPenCommand(const std::string& text) {
    const std::optional<PenCommands::Pen> pen = PenCommands::Parse(text);
    if (!pen) {
        Fail("Undefined command");
        return;
    }
    if (m_BallTypeDropdown) m_BallTypeDropdown->SetValue(static_cast<int>(pen->kind));
    // A command without a colour changes the kind and leaves the chosen colour alone.
    if (pen->color && m_ColorTypeDropdown) m_ColorTypeDropdown->SetValue(static_cast<int>(*pen->color));
    // The pen is read back from the dropdowns, so the message shows what is really in force, even
    // if a dropdown is missing.
    Say("笔: " + BallTypeNames()[static_cast<int>(PenBallType())] + " " + std::string(ColorTypeName(PenColorType())));
}

void MapEditor::OnSelectAllBtn() {
    if (!mMap) return;
    for (Ball* ball : mMap->GetAllBalls()) ball->mSelected = true;
}

void MapEditor::OnSelectNoneBtn() {
    if (!mMap) return;
    for (Ball* ball : mMap->GetAllBalls()) ball->mSelected = false;
}

// ------------------------------------------------------------------------------------------------
// Playtest, proof, wiping saved data

EditorSession MapEditor::MakeSession() const {
    // Needs an open map. The balls go in as a snapshot and the undo history as a copy, so the
    // editor itself is not changed.
    EditorSession s;
    s.mapName = mMap->mMapName;
    s.levelID = mCurLevelID;
    s.levelData = mCurLevelData;
    s.field = mMap->CreateSnapshot();
    s.history = mSnapshotList;
    s.dirty = mDirty;
    s.loadFailed = mLoadFailed;
    s.penKind = static_cast<int>(PenBallType());
    s.penColor = static_cast<int>(PenColorType());
    return s;
}

void MapEditor::RestoreSession(EditorSession& s) {
    // The level comes first, because MakeEmptyMap picks the background from it. The history, the
    // load failure flag and the unsaved mark come after, because MakeEmptyMap resets all three.
    mCurLevelID = s.levelID;
    mCurLevelData = s.levelData;
    MakeEmptyMap(s.mapName);
    mMap->RestoreFromSnapshot(s.field);
    mSnapshotList = std::move(s.history);
    mLoadFailed = s.loadFailed;
    SetDirty(s.dirty);
    if (m_BallTypeDropdown) m_BallTypeDropdown->SetValueWithoutNotify(s.penKind);
    if (m_ColorTypeDropdown) m_ColorTypeDropdown->SetValueWithoutNotify(s.penColor);
    ShowMapName("当前地图:" + s.mapName);
    AfterBallsChanged();
    Say("试玩结束");
}

// Turns the balls as they stand into map file text with the centre at the origin. Playtest and
// prover both use it, so they run unsaved edits without touching the file.
static std::string MapText(const GameMap& map) {
    std::vector<BallSignificantData> balls;
    for (Ball* b : map.GetAllBalls()) balls.push_back(BallSignificantData::Create(*b));
    return MapFile::Write({0, 0, 0}, balls);
}

void MapEditor::OnPlaytestBtn() {
    if (!mMap) return;
    if (mMap->GetBallsColorCount() == 0) {
        Fail("Playtest:the map needs a coloured ball");
        return;
    }
    // The pen ball is not part of the map and is dropped; the session carries just the pen's kind
    // and colour.
    if (mHoldingNewBall) engine::Object::Destroy(mHoldingNewBall.get());
    EditorPlaytest::Begin(MakeSession(), MapText(*mMap));
}

void MapEditor::OnProveBtn() {
    if (!mMap) return;
    std::string why;
    // Start gives the reason in why when it returns false. When it succeeds, the verdict arrives
    // later through Poll in Update.
    if (!mProver.Start(MapText(*mMap), mCurLevelID, engine::Resources::Root(), why)) {
        Fail("Prove:" + why);
        return;
    }
    Say("验证中… 机器人正在试玩 " + mMap->mMapName);
}

void MapEditor::OnDeleteDataBtn() {
    // Adding the component is enough: its Start shows the confirmation prompt before anything is
    // wiped.
    engine::GameObject::Create("DeleteData")->AddComponent<DeleteData>();
}

// ------------------------------------------------------------------------------------------------
// Per frame

engine::Vec3 MapEditor::MouseWorldPoint() const {
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera the mouse counts as being at the world origin.
    if (!cam) return {};
    return cam->ScreenToWorldPoint(Input::mousePosition());
}

// Needs a held ball, which Update checks before calling. The ball follows the mouse at its own
// depth; a left click ends the hold, and a right click drops the ball without touching the map.
void MapEditor::UpdatePen() {
    engine::GameObject* pen = mHoldingNewBall.get();
    const engine::Vec3 p = MouseWorldPoint();
    pen->transform()->SetPosition({p.x, p.y, kPenDepth});
    if (Input::GetMouseButtonDown(0)) {
        if (mMap) {
            const std::string id = mMap->GetBallIDByPosition(p);
            int32_t L, P, I;
            if (!id.empty() && !mMap->GetBall(id) && GameMap::ParseBallID(id, L, P, I)) {
                TakeSnapshot();
                const Ball* penBall = pen->GetComponent<Ball>();
                mMap->CreateANewBall(penBall ? penBall->mBallType : PenBallType(),
                                     penBall ? penBall->mColorType : PenColorType(), L, P, I);
            }
        }
        engine::Object::Destroy(pen);
        mHoldingNewBall = nullptr;
        SetDirty(true);
        AfterBallsChanged();
    } else if (Input::GetMouseButtonUp(1)) {
        engine::Object::Destroy(pen);
        mHoldingNewBall = nullptr;
    }
}

void MapEditor::UpdatePainting() {
    // A stroke cannot begin over the UI, so pressing a button does not select balls behind it. It
    // starts with an empty list of touched balls and lasts until the button is released.
    if (Input::GetMouseButtonDown(0) && !H::IsPointerOverUIObject()) {
        mMouseDown = true;
        mMouseDownPos = Input::mousePosition();
        mMouseTouchedBalls.clear();
    }
    if (mMouseDown && Input::GetMouseButton(0)) {
        const engine::Vec3 p = MouseWorldPoint();
        // An orthographic ray from the camera through the mouse meets what lies under that point.
        engine::Collider* hit = engine::Physics::OverlapPoint({p.x, p.y}, engine::Layers::GetMask({"Ball"}));
        Ball* ball = hit ? hit->gameObject()->GetComponent<Ball>() : nullptr;
        auto touched = [ball](const engine::Ptr<Ball>& b) { return b.get() == ball; };
        // A ball is handled once per stroke, however many frames the mouse rests on it.
        if (ball && std::none_of(mMouseTouchedBalls.begin(), mMouseTouchedBalls.end(), touched)) {
            // A plain stroke selects and one with Shift held deselects; neither toggles.
            ball->mSelected = !Input::GetButton("Shift");
            mMouseTouchedBalls.emplace_back(ball);
        }
    }
    if (Input::GetMouseButtonUp(0)) mMouseDown = false;
}

void MapEditor::UpdateSlotUnderMouse() {
    // Stays empty when there is no map or no slot under the mouse, which clears the old text
    // below.
    std::string shown;
    if (mMap && m_SlotText) {
        const std::string id = mMap->GetBallIDByPosition(MouseWorldPoint());
        int32_t L, P, I;
        if (!id.empty() && GameMap::ParseBallID(id, L, P, I)) {
            shown = "槽位 " + std::to_string(L) + "/" + std::to_string(P) + "/" + std::to_string(I);
            if (const Ball* b = mMap->GetBall(id))
                shown += "  " + BallTypeNames()[static_cast<int>(b->mBallType)] + " " + std::string(ColorTypeName(b->mColorType));
        }
    }
    // The label is set only when its text changes, not in each frame.
    if (shown != mShownSlot && m_SlotText) {
        mShownSlot = shown;
        m_SlotText->SetText(shown);
    }
}

void MapEditor::RunShortcuts() {
    // Without a map, opening one is the only shortcut that works.
    if (!mMap) {
        if (Input::GetButtonUp("Open")) OnLoadMapBtn();
        return;
    }
    // At most one shortcut a frame, in this order.
    if (Input::GetButtonUp("Add")) OnCreateOneBtn();
    else if (Input::GetButtonUp("Delete")) OnDeleteBalls();
    else if (Input::GetButtonUp("Undo")) RestoreSnapshot();
    else if (Input::GetButtonUp("ChangeColor")) OnChangeColorBtn();
    else if (Input::GetButtonUp("AddLayer")) OnCreateBallLayerBtn();
    else if (Input::GetButtonUp("Save")) OnSaveMapBtn();
    else if (Input::GetButtonUp("Open")) OnLoadMapBtn();
    else if (Input::GetButtonUp("InputCmd")) InputCmd();
    else if (Input::GetKeyUp(engine::KeyCode::Escape)) OnSelectNoneBtn();
    else if (Input::GetButtonUp("Playtest")) OnPlaytestBtn();
    else if (Input::GetButtonUp("Prove")) OnProveBtn();
}

void MapEditor::Update() {
    // Polled before the early returns below, so a verdict is still shown while a ball is held or
    // the prompt is open.
    if (std::optional<std::string> verdict = mProver.Poll()) Say(*verdict);
    UpdateSlotUnderMouse();
    // While a ball is held the mouse belongs to the pen: selection and shortcuts wait until it is
    // placed or dropped.
    if (mHoldingNewBall) {
        UpdatePen();
        return;
    }
    // Keys typed into the prompt must not also run shortcuts, nor clicks on it select balls.
    if (EditorInput::IsVisible()) return;
    UpdatePainting();
    RunShortcuts();
}

}  // namespace game
