#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/field/BallDictionary.h"
#include "game/field/MapFile.h"
#include "game/field/BallTypes.h"
#include "game/field/MapSnapshot.h"

namespace game {

class Ball;
class BallCenter;

// The balls of one level around the centre piece: slots on a hexagonal lattice addressed by
// layer, phase and index, the identifiers "L_P_I", neighbour and connection queries, creation and
// removal of ball objects, the map file and the changes of each new turn.
class GameMap : public engine::Behaviour {
public:
    engine::Ptr<BallCenter> mCenter;
    std::string mMapName;
    BallDictionary<std::string, engine::Ptr<Ball>> mBallDic;
    static inline float mBallDiameter = 10;
    bool mIsInEditorMode = false;
    float mMinCenterWallDistance = 10000;
    std::vector<EColorType> mRandColorList;

    // Layers searched when finding a slot from a point (and when scanning for spin losses).
    static constexpr int kSearchLayers = MapFile::kMaxLayer + 1;
    // Where editor maps live: <dir>/<name>.bytes (the authoring project's Assets/Resources/Map).
    static inline std::filesystem::path sEditorMapDir = "Assets/Resources/Map";

    static float BallDiameter() { return mBallDiameter; }

    // --- geometry and identifiers
    static std::string BallID(int32_t layer, int32_t phase, int32_t index);
    // False (logged) and -1, -1, -1 when the text is not three integers joined by "_".
    static bool ParseBallID(std::string_view ballID, int32_t& layer, int32_t& phase, int32_t& index);
    engine::Vec3 GetBallLocalPosition(int32_t layer, int32_t phase, int32_t index) const;
    // Identifier of the slot under a world point (occupied or not), or "".
    std::string GetBallIDByPosition(engine::Vec3 worldPoint) const;
    std::vector<std::string> GetNeibourBalls(std::string_view ballID, bool findSlot = false) const;
    std::vector<std::string> GetNeibourBalls(int32_t layer, int32_t phase, int32_t index, bool findSlot = false) const;

    // --- field content
    void InitEmptyMap(const std::string& mapName, engine::Vec3 pos);
    void DestroyMap();
    Ball* GetBall(std::string_view ballID) const;
    Ball* GetBall(int32_t layer, int32_t phase, int32_t index) const;
    BallCenter* GetCenter() const;
    int GetBallCount() const;
    int GetComboableBallCount() const;
    int GetTypedBallCount(EBallType type, EColorType color) const;
    bool HasCollisionAlert() const;
    std::vector<EColorType> GetBallsColorList() const;
    int GetBallsColorCount() const;
    // Every ball in the field's walk order.
    std::vector<Ball*> GetAllBalls() const;

    Ball* CreateANewBall(EBallType ballType, EColorType colorType, int32_t layer, int32_t phase, int32_t index);
    void DeleteBall(Ball* ball, bool useAnim = false);
    void DeleteBall(int32_t layer, int32_t phase, int32_t index, bool useAnim = false);
    void DeleteBall(std::string_view ballID, bool useAnim = false);
    void DeleteAllBalls(bool useAnim = false);
    // The editor's "add a ring": a new corner at the end of each ray and every side slot resting on
    // two older balls.
    void CreateANewLayerBalls(EBallType ballType, EColorType colorType);

    std::vector<Ball*> GetLinkedBalls() const;
    std::vector<Ball*> GetUnlinkedBalls() const;
    void FindLinkedNeibours(Ball* ball, std::vector<Ball*>& resultList) const;
    std::vector<Ball*> FindSpinLosingBalls() const;

    // --- map file
    // False when the map could not be read whole (the failure is logged); the field keeps what was read.
    bool LoadMap(const std::string& mapName);
    // The part of LoadMap after the text has been read: parse, centre, colour list, balls.
    bool LoadMapText(const std::string& mapName, const std::string& text);
    // Writes a temporary file beside the map and renames it over the map, so a failed write never
    // leaves half a map. False (logged) when the file could not be written.
    bool SaveMap();
    static std::filesystem::path EditorMapFile(std::string_view mapName);

    // --- turns and snapshots
    void OnNewTurn();
    engine::Routine ProcessSplitBallAnim(Ball* oldBall, Ball* newBall);
    MapSnapshot CreateSnapshot() const;
    void RestoreFromSnapshot(const MapSnapshot& snapshot);

    void Awake() override;
    void Start() override;

private:
    static engine::Vec3 SideCorner(int32_t layer, int32_t phase);
    // Calls fn(identifier) for each lattice neighbour slot in neighbour order.
    template <typename F>
    static void ForEachNeighbourSlot(int32_t layer, int32_t phase, int32_t index, F&& fn);
    EColorType DrawColorOtherThan(EColorType current) const;
    void MeasureBallDiameter();
    void MeasureWallDistance();
    float CenterScale() const;
};

}  // namespace game
