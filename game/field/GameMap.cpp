/*
 * Builds, queries and changes a cluster of balls lying in hexagonal rings around a turning centre
 * piece. A ball's place is a slot of layer, phase and index, and the text form of that slot is its
 * key in mBallDic, which lookups, neighbour searches and removals share. Loading parses the map
 * text, creates and measures the centre, fills the list of colours to draw from and then creates
 * the balls, in that order, since the later steps use the results of the earlier ones. Balls are
 * created as children of the centre, so slot positions are local to it.
 */
#include "game/field/GameMap.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/StaticDataMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/FieldPhysics.h"
#include "game/field/MapFile.h"
#include "game/flow/EventMgr.h"
#include "game/ui/EffectCreator.h"
#include "game/ui/H.h"
#include "game/ui/UIAdapter.h"

#include "engine/tween/Tween.h"
#include "game/audio/SoundMgr.h"

namespace game {

using engine::Vec3;

namespace {

// Turns a vector in the screen plane by `degrees` (counter-clockwise positive).
Vec3 TurnZ(Vec3 v, float degrees) {
    // For example, (0, 1) turned by -60 degrees becomes about (0.87, 0.5); z passes through
    // unchanged.
    const float a = degrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float PlanarDistance(Vec3 a, Vec3 b) { return engine::Vec2::Distance(a.xy(), b.xy()); }

// Places an effect at a world point and hangs it under `parent` without changing its scale.
void AttachEffect(engine::GameObject* effect, engine::Transform* parent, Vec3 worldPos) {
    engine::Transform* t = effect->transform();
    t->SetPosition(worldPos);
    // Read before the parenting and written back after it, so the local scale keeps its numbers
    // even where SetParent recalculates them.
    const Vec3 scale = t->localScale();
    t->SetParent(parent);
    t->SetLocalScale(scale);
}

void ShowEffectAt(std::string_view name, engine::Transform* parent, Vec3 worldPos, float lifeTime) {
    engine::GameObject* effect = EffectCreator::CreateEffect(name);
    if (!effect) return;
    EffectCreator::ScaleEffectAccordingToScreenRatio(effect);
    AttachEffect(effect, parent, worldPos);
    engine::Object::Destroy(effect, lifeTime);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Lifecycle

void GameMap::Awake() {
    // Decided once, by the scene's name. Editor mode makes LoadMap read from disk and lets
    // CreateANewBall keep the colour Rand.
    mIsInEditorMode = engine::SceneManager::ActiveSceneName().find("Editor") != std::string::npos;
}

void GameMap::Start() { transform()->SetPosition({0, 0, 0}); }

// ------------------------------------------------------------------------------------------------
// Identifiers and geometry

std::string GameMap::BallID(int32_t layer, int32_t phase, int32_t index) {
    // Built in place: identifiers are made for every neighbour of every visited ball.
    char buf[3 * 11 + 2];
    // An int32_t takes at most 11 characters, as -2147483648 does, so three numbers and two
    // separators fit the 35 bytes.
    char* p = std::to_chars(buf, buf + 11, layer).ptr;
    *p++ = '_';
    p = std::to_chars(p, p + 11, phase).ptr;
    *p++ = '_';
    p = std::to_chars(p, p + 11, index).ptr;
    return std::string(buf, p);
}

bool GameMap::ParseBallID(std::string_view ballID, int32_t& layer, int32_t& phase, int32_t& index) {
    int32_t parts[3];
    size_t pos = 0;
    bool ok = true;
    for (int n = 0; n < 3 && ok; ++n) {
        // The first two parts end at an underscore and the third takes all the rest. For 1_2_3_4
        // the third part is 3_4, which is refused because the number stops before the end of the
        // part.
        size_t end = n < 2 ? ballID.find('_', pos) : ballID.size();
        if (end == std::string_view::npos) {
            ok = false;
            break;
        }
        std::string_view part = ballID.substr(pos, end - pos);
        const char* first = part.data();
        const char* last = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(first, last, parts[n]);
        ok = !part.empty() && ec == std::errc{} && ptr == last;
        pos = end + 1;
    }
    if (!ok) {
        engine::Log::Error("ParseBallID:Invalid ball ID:" + std::string(ballID));
        // GetNeibourBalls relies on these -1 values, as it does not look at the return value.
        layer = phase = index = -1;
        return false;
    }
    layer = parts[0];
    phase = parts[1];
    index = parts[2];
    return true;
}

// The six corners of a ring lie layer + 2 ball diameters from the centre, in its local unscaled
// space. Phase 0 points straight up and each following phase lies 60 degrees further clockwise.
Vec3 GameMap::SideCorner(int32_t layer, int32_t phase) {
    const float radius = mBallDiameter * static_cast<float>(layer + 2);
    return TurnZ(Vec3{0, radius, 0}, -60.0f * static_cast<float>(phase));
}

// The slots of a side lie evenly on the straight line from its corner to the next one, so a ring
// has 6 * (layer + 2) slots and index runs from 0 to layer + 1. With diameter 1, side 0 of layer 0
// goes from (0, 2) to about (1.73, 1), and index 1 lies halfway, at about (0.87, 1.5).
Vec3 GameMap::GetBallLocalPosition(int32_t layer, int32_t phase, int32_t index) const {
    Vec3 a = SideCorner(layer, phase);
    if (index == 0) return a;
    Vec3 b = SideCorner(layer, phase == 5 ? 0 : phase + 1);
    return a + (b - a) * (static_cast<float>(index) / static_cast<float>(layer + 2));
}

float GameMap::CenterScale() const {
    // Read from x alone, so the centre has to be scaled evenly.
    return mCenter ? mCenter->transform()->localScale().x : 1.0f;
}

// Finds the slot whose square covers a world point, whether or not a ball lies there. The result
// is empty without a centre, for a point too near the centre and for one outside the searched
// rings.
std::string GameMap::GetBallIDByPosition(Vec3 point) const {
    if (!mCenter) return {};
    engine::Transform* ct = mCenter->transform();
    const Vec3 c = ct->position();
    const float s = ct->localScale().x;
    const float theta = ct->eulerAngles().z;
    // The point is moved to the centre's depth and turned back by the centre's angle. It can then
    // be compared with the slots of an unturned cluster, which need only the scale applied.
    const Vec3 q{point.x, point.y, c.z};
    const Vec3 p = c + TurnZ(q - c, -theta);

    const double dx = static_cast<double>(p.x) - c.x, dy = static_cast<double>(p.y) - c.y, dz = static_cast<double>(p.z) - c.z;
    // The product is about 0.23 scaled ball diameters; a point nearer to the centre than that
    // belongs to no slot.
    const double hole = static_cast<double>(mBallDiameter) * 1.5 * 0.15425145626068115 * static_cast<double>(s);
    if (hole > std::sqrt(dx * dx + dy * dy + dz * dz)) return {};

    const float r = mBallDiameter * 0.5f * s;
    for (int32_t L = 0; L < kSearchLayers; ++L)
        for (int32_t P = 0; P < 6; ++P) {
            // The side's corners once; each slot then as GetBallLocalPosition computes it.
            const Vec3 a = SideCorner(L, P), b = SideCorner(L, P == 5 ? 0 : P + 1);
            for (int32_t I = 0; I <= L + 1; ++I) {
                const Vec3 local = I == 0 ? a : a + (b - a) * (static_cast<float>(I) / static_cast<float>(L + 2));
                const Vec3 w = c + local * s;
                // The squares are one scaled diameter wide, and those of neighbouring slots
                // overlap. The first hit wins, so an inner ring goes before an outer one and a
                // lower phase before a higher one; changing the loop order changes the answer in
                // the overlaps.
                if (w.x - r < p.x && p.x <= w.x + r && w.y - r <= p.y && p.y < w.y + r) return BallID(L, P, I);
            }
        }
    return {};
}

std::vector<std::string> GameMap::GetNeibourBalls(std::string_view ballID, bool findSlot) const {
    int32_t l, p, i;
    ParseBallID(ballID, l, p, i);
    if (l < 0 || i < 0) return {};
    return GetNeibourBalls(l, p, i, findSlot);
}

// With findSlot the list holds every neighbouring slot, empty ones too; without it, just those
// with an entry in mBallDic.
std::vector<std::string> GameMap::GetNeibourBalls(int32_t L, int32_t P, int32_t I, bool findSlot) const {
    std::vector<std::string> out;
    ForEachNeighbourSlot(L, P, I, [&](std::string&& id) {
        if (findSlot || mBallDic.contains(id)) out.push_back(std::move(id));
    });
    return out;
}

// Calls fn with the identifier of each slot touching the given one: six from layer 1 outwards,
// four or five on layer 0, where the centre takes the place of the inner ones. The order of the
// calls matters, because a splitting ball takes the first empty slot and the linked search follows
// it. The limit on L keeps L + 2 from overflowing.
template <typename F>
void GameMap::ForEachNeighbourSlot(int32_t L, int32_t P, int32_t I, F&& fn) {
    if (L < 0 || I < 0 || L > INT_MAX - 3) return;
    const int32_t prevP = P == 0 ? 5 : P - 1;
    const int32_t nextP = P == 5 ? 0 : P + 1;
    auto add = [&](int32_t l, int32_t p, int32_t i) { fn(BallID(l, p, i)); };
    if (I > 0) {
        add(L, P, I - 1);
        // The last slot of a side borders the corner of the next side. For 1_0_2 the calls give
        // 1_0_1, 1_1_0, 2_0_2, 2_0_3, 0_0_1 and 0_1_0.
        if (I == L + 1)
            add(L, nextP, 0);
        else
            add(L, P, I + 1);
        add(L + 1, P, I);
        add(L + 1, P, I + 1);
        if (L > 0) {
            add(L - 1, P, I - 1);
            if (I == L + 1)
                add(L - 1, nextP, 0);
            else
                add(L - 1, P, I);
        }
    } else {
        // A corner touches three slots of the ring outside it and at most one inside. For 0_0_0
        // the calls give 0_5_1, 0_0_1, 1_5_2, 1_0_1 and 1_0_0.
        add(L, prevP, L + 1);
        add(L, P, 1);
        add(L + 1, prevP, L + 2);
        add(L + 1, P, 1);
        add(L + 1, P, 0);
        if (L > 0) add(L - 1, P, 0);
    }
}

// ------------------------------------------------------------------------------------------------
// The empty field

void GameMap::MeasureBallDiameter() {
    // The diameter is the width of the Rand sprite on an unscaled temporary object, placed far
    // from the field. The centre's scale is not part of it, so world-space code multiplies by that
    // scale itself. Without a texture the former diameter stays.
    auto texture = engine::Resources::Load<engine::Texture>("Balls/" + std::string(ColorTypeName(EColorType::Rand)));
    auto sprite = engine::Sprite::Create(texture);
    if (!sprite) {
        engine::Log::Error("GameMap:No ball texture to measure, keeping diameter " + std::to_string(mBallDiameter));
        return;
    }
    engine::GameObject* tmp = engine::GameObject::Create("tmpBallForSize");
    tmp->transform()->SetPosition({1000, 10000, 0});
    auto* sr = tmp->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(sprite);
    engine::Bounds b = sr->bounds();
    mBallDiameter = b.max().x - b.min().x;
    engine::Object::Destroy(tmp);
}

// Finds how near the centre the closest boundary lies, looking at the left and right screen edges
// and the top. The top is a tagged wall with "top" in its name, in any letter case, or else the
// upper screen edge. The centre must stand at its final position before this runs.
void GameMap::MeasureWallDistance() {
    if (!mCenter) return;
    const Vec3 c = mCenter->transform()->position();
    engine::Camera* cam = engine::Camera::main();

    std::optional<Vec3> top;
    for (engine::GameObject* wall : engine::GameObject::FindGameObjectsWithTag("Wall")) {
        std::string name = wall->name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name.find("top") != std::string::npos) {
            top = wall->transform()->position();
            break;
        }
    }
    float best = mMinCenterWallDistance;
    if (cam) {
        // The centre's screen depth goes into the conversions back to world space, so the edge
        // points are taken at the centre's distance from the camera.
        const Vec3 sc = cam->WorldToScreenPoint(c);
        if (!top) top = cam->ScreenToWorldPoint({sc.x, static_cast<float>(engine::Screen::height()), sc.z});
        const Vec3 left = cam->ScreenToWorldPoint({0, sc.y, sc.z});
        const Vec3 right = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), sc.y, sc.z});
        best = std::min({best, PlanarDistance(c, left), PlanarDistance(c, right)});
    }
    if (top) best = std::min(best, PlanarDistance(c, *top));
    mMinCenterWallDistance = best;
}

// Leaves a field with a centre at pos and no balls. The wall distance is measured last because it
// needs mCenter in place. If the template or its component is missing, mCenter stays null and
// CreateANewBall refuses to work.
void GameMap::InitEmptyMap(const std::string& mapName, Vec3 pos) {
    if (mCenter) DestroyMap();
    MeasureBallDiameter();
    mMapName = mapName;

    engine::GameObject* center = engine::Resources::Instantiate("BallPrefabs/Center");
    if (!center) return;  // the loader has logged the missing template
    center->SetName("BallCenter");
    center->transform()->SetParent(transform());
    center->transform()->SetPosition(pos);
    center->transform()->SetLocalScale(center->transform()->localScale() * UIAdapter::ScaleRatio());
    mCenter = center->GetComponent<BallCenter>();
    if (!mCenter) {
        engine::Log::Error("GameMap:BallPrefabs/Center has no BallCenter");
        engine::Object::Destroy(center);
        return;
    }
    MeasureWallDistance();
}

namespace {

// Gone at once: deactivated now, so that its colliders leave the physics world before the next step
// (a new cluster built in the same frame would otherwise overlap the old one for a step), and
// destroyed at the end of the frame.
void RemoveNow(engine::GameObject* obj) {
    obj->SetActive(false);
    engine::Object::Destroy(obj);
}

}  // namespace

void GameMap::DestroyMap() {
    if (mCenter) RemoveNow(mCenter->gameObject());
    mCenter = nullptr;
    // Balls that were taken out of the centre's hierarchy still belong to the field.
    for (auto [id, ball] : mBallDic)
        if (ball) RemoveNow(ball->gameObject());
    mBallDic.clear();
}

// ------------------------------------------------------------------------------------------------
// Queries

Ball* GameMap::GetBall(std::string_view ballID) const {
    // Null both for a slot without an entry and for an entry whose ball is gone.
    const engine::Ptr<Ball>* p = mBallDic.find(std::string(ballID));
    return p ? p->get() : nullptr;
}

Ball* GameMap::GetBall(int32_t layer, int32_t phase, int32_t index) const { return GetBall(BallID(layer, phase, index)); }

BallCenter* GameMap::GetCenter() const { return mCenter.get(); }

int GameMap::GetBallCount() const { return static_cast<int>(mBallDic.size()); }

// The list is separate from the dictionary and in its walk order, so callers can add or remove
// entries while going through it.
std::vector<Ball*> GameMap::GetAllBalls() const {
    std::vector<Ball*> out;
    out.reserve(mBallDic.size());
    for (auto [id, ball] : mBallDic)
        if (ball) out.push_back(ball.get());
    return out;
}

// Stones and plain bombs do not count, while an IcyBomb does.
int GameMap::GetComboableBallCount() const {
    int n = 0;
    for (Ball* b : GetAllBalls())
        if (b->mBallType != EBallType::Stone && b->mBallType != EBallType::Bomb) ++n;
    return n;
}

int GameMap::GetTypedBallCount(EBallType type, EColorType color) const {
    int n = 0;
    // The colour is compared for the kind Color alone; for other kinds the argument has no effect.
    for (Ball* b : GetAllBalls())
        if (b->mBallType == type && (type != EBallType::Color || b->mColorType == color)) ++n;
    return n;
}

bool GameMap::HasCollisionAlert() const {
    for (Ball* b : GetAllBalls())
        if (b->IsCollisionAlert()) return true;
    return false;
}

// Each colour appears once, in the order the walk first meets it. Stones are passed over whatever
// colour they carry.
std::vector<EColorType> GameMap::GetBallsColorList() const {
    std::vector<EColorType> out;
    for (Ball* b : GetAllBalls()) {
        if (b->mBallType == EBallType::Stone || b->mColorType == EColorType::Rand) continue;
        if (std::find(out.begin(), out.end(), b->mColorType) == out.end()) out.push_back(b->mColorType);
    }
    return out;
}

int GameMap::GetBallsColorCount() const { return static_cast<int>(GetBallsColorList().size()); }

// Depth first, in neighbour order. An explicit stack keeps deep clusters off the call stack while
// visiting in exactly the order of the recursive fill.
void GameMap::FindLinkedNeibours(Ball* ball, std::vector<Ball*>& resultList) const {
    // Appends the balls that can be reached from ball through touching slots. Those already in
    // resultList are neither added again nor searched from. The start ball is not added up front,
    // so the caller puts it in first, as GetLinkedBalls does.
    if (!ball) return;
    std::unordered_set<const Ball*> inResult(resultList.begin(), resultList.end());
    struct Frame {
        std::array<Ball*, 6> neighbours{};
        int count = 0;
        int next = 0;
    };
    auto frameOf = [this](const Ball* b) {
        Frame f;
        ForEachNeighbourSlot(b->mLayer, b->mPhase, b->mIndex, [&](std::string&& id) {
            if (const engine::Ptr<Ball>* p = mBallDic.find(id); p && p->get()) f.neighbours[f.count++] = p->get();
        });
        return f;
    };
    std::vector<Frame> stack;
    stack.push_back(frameOf(ball));
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.count) {
            stack.pop_back();
            continue;
        }
        // The neighbour is taken out and next is advanced before the push below, because push_back
        // can move the frames and leave f dangling.
        Ball* n = f.neighbours[f.next++];
        if (inResult.count(n)) continue;
        resultList.push_back(n);
        inResult.insert(n);
        stack.push_back(frameOf(n));
    }
}

std::vector<Ball*> GameMap::GetLinkedBalls() const {
    std::vector<Ball*> result;
    for (int32_t P = 0; P < 6; ++P)
        for (int32_t I = 0; I < 2; ++I) {
            // The twelve slots of layer 0, two on each of six sides, are the ones that touch the
            // centre. A ball counts as linked when a chain of touching balls leads to one of them;
            // start balls found by an earlier search are skipped.
            Ball* b = GetBall(0, P, I);
            if (!b || std::find(result.begin(), result.end(), b) != result.end()) continue;
            result.push_back(b);
            FindLinkedNeibours(b, result);
        }
    return result;
}

std::vector<Ball*> GameMap::GetUnlinkedBalls() const {
    std::vector<Ball*> linked = GetLinkedBalls();
    // The set just speeds up the test; the result keeps the order of GetAllBalls.
    std::unordered_set<const Ball*> linkedSet(linked.begin(), linked.end());
    std::vector<Ball*> out;
    for (Ball* b : GetAllBalls())
        if (!linkedSet.count(b)) out.push_back(b);
    return out;
}

std::vector<Ball*> GameMap::FindSpinLosingBalls() const {
    std::vector<Ball*> out;
    if (!mCenter) return out;
    const Vec3 c = mCenter->transform()->position();
    // With a wall distance of 5, balls more than 3.5 from the centre are returned, inner layers
    // first. Layer 0 is left out of the search.
    const float limit = 0.7f * mMinCenterWallDistance;
    for (int32_t L = 1; L < kSearchLayers; ++L)
        for (int32_t P = 0; P < 6; ++P)
            for (int32_t I = 0; I <= L + 1; ++I)
                if (Ball* b = GetBall(L, P, I); b && Vec3::Distance(b->transform()->position(), c) > limit)
                    out.push_back(b);
    return out;
}

// ------------------------------------------------------------------------------------------------
// Creating and removing balls

Ball* GameMap::CreateANewBall(EBallType ballType, EColorType colorType, int32_t layer, int32_t phase, int32_t index) {
    // Returns null when the slot is taken, there is no centre or the template is unusable; the
    // field is then unchanged.
    const std::string id = BallID(layer, phase, index);
    if (mBallDic.contains(id)) {
        engine::Log::Warning("Ball already exists:" + id);
        return nullptr;
    }
    if (!mCenter) {
        engine::Log::Error("GameMap:No centre to hold ball " + id);
        return nullptr;
    }
    // In play Rand stands for a draw from mRandColorList, so that list must be filled before balls
    // are created. The editor keeps Rand as it is. With an empty list the ball is still made, as
    // Rand.
    if (colorType == EColorType::Rand && !mIsInEditorMode) {
        if (mRandColorList.empty())
            engine::Log::Error("GameMap:No colour to draw for ball " + id);
        else
            colorType = mRandColorList[engine::Random::Range(0, static_cast<int>(mRandColorList.size()))];
    }
    engine::GameObject* obj = engine::Resources::Instantiate("BallPrefabs/Ball");
    if (!obj) return nullptr;
    Ball* ball = obj->GetComponent<Ball>();
    if (!ball) {
        engine::Log::Error("GameMap:BallPrefabs/Ball has no Ball");
        engine::Object::Destroy(obj);
        return nullptr;
    }
    engine::Transform* t = obj->transform();
    // Parenting comes first, because the scale, rotation and position set below are relative to
    // the centre.
    t->SetParent(mCenter->transform(), false);
    obj->SetName("Ball_" + id);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quat{});
    t->SetLocalPosition(GetBallLocalPosition(layer, phase, index));
    ball->Init(ballType, colorType, layer, phase, index);
    mBallDic.insert(id, engine::Ptr<Ball>(ball));

    // The alert starts when the ball's outer edge reaches the wall distance: with diameter 0.5,
    // scale 1 and wall distance 4, that is 3.75 from the centre. The ball is already in mBallDic
    // when the event fires, so a listener can look it up.
    const float d = Vec3::Distance(t->position(), mCenter->transform()->position());
    if (d + mBallDiameter * CenterScale() * 0.5f >= mMinCenterWallDistance) {
        ball->ShowCollisionAlert(true);
        EventMgr::FireEvent("BallWillCollide", ball);
    } else {
        ball->ShowCollisionAlert(false);
    }
    return ball;
}

// Goes by the ball's current slot numbers, so what is removed is the entry stored under that slot.
void GameMap::DeleteBall(Ball* ball, bool useAnim) {
    if (!ball) return;
    DeleteBall(BallID(ball->mLayer, ball->mPhase, ball->mIndex), useAnim);
}

void GameMap::DeleteBall(int32_t layer, int32_t phase, int32_t index, bool useAnim) {
    DeleteBall(BallID(layer, phase, index), useAnim);
}

void GameMap::DeleteBall(std::string_view ballID, bool useAnim) {
    const std::string id(ballID);
    const engine::Ptr<Ball>* entry = mBallDic.find(id);
    if (!entry) return;
    // Copied before the erase, because entry points into the dictionary and erase resets the value
    // there.
    engine::Ptr<Ball> ball = *entry;
    mBallDic.erase(id);
    if (!ball) return;
    engine::GameObject* obj = ball->gameObject();
    if (!useAnim) {
        RemoveNow(obj);
        return;
    }
    ball->mIsFlyBall = true;
    engine::Object::Destroy(obj, engine::Random::Range(0.3f, 0.7f));
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    FieldPhysics::StartFall(obj, engine::Vec2{x, y}.Normalized(), 100.0f);
}

void GameMap::DeleteAllBalls(bool useAnim) {
    // keys() returns a copy, which stays valid while DeleteBall erases entries.
    for (const std::string& id : mBallDic.keys()) DeleteBall(id, useAnim);
}

// Grows the cluster by one layer of balls that follows its present outline. Corners are placed
// first, then the slots between them that rest on two older balls. On an empty field this fills
// the twelve slots of layer 0 and nothing further out.
void GameMap::CreateANewLayerBalls(EBallType ballType, EColorType colorType) {
    std::unordered_set<std::string> created;
    for (int32_t P = 0; P < 6; ++P) {
        // Looks outwards for the side's first free corner: with layers 0 and 1 taken it is layer
        // 2. If even the corner at kMaxLayer is taken, CreateANewBall refuses it and the side gets
        // no new corner.
        int32_t L = 0;
        while (mBallDic.contains(BallID(L, P, 0)) && L < MapFile::kMaxLayer) ++L;
        if (CreateANewBall(ballType, colorType, L, P, 0)) created.insert(BallID(L, P, 0));
    }
    auto isOld = [&](int32_t l, int32_t p, int32_t i) {
        // Balls made by this call do not count as support; otherwise each new layer would carry
        // the next and the cluster would grow by more than one.
        std::string id = BallID(l, p, i);
        return mBallDic.contains(id) && !created.count(id);
    };
    for (int32_t L = 0; L < kSearchLayers; ++L)
        for (int32_t P = 0; P < 6; ++P)
            for (int32_t I = 1; I <= L + 1; ++I) {
                if (mBallDic.contains(BallID(L, P, I))) continue;
                bool place = L == 0;
                if (!place) {
                    // The two supports are the inner neighbours of the slot: 1_0_1 needs 0_0_0 and
                    // 0_0_1, while 1_0_2, the last of its side, needs 0_0_1 and the next corner,
                    // 0_1_0.
                    const bool second = I == L + 1 ? isOld(L - 1, P == 5 ? 0 : P + 1, 0) : isOld(L - 1, P, I);
                    place = isOld(L - 1, P, I - 1) && second;
                }
                if (place && CreateANewBall(ballType, colorType, L, P, I)) created.insert(BallID(L, P, I));
            }
}

// ------------------------------------------------------------------------------------------------
// Map files

std::filesystem::path GameMap::EditorMapFile(std::string_view mapName) {
    return sEditorMapDir / (std::string(mapName) + ".bytes");
}

bool GameMap::LoadMap(const std::string& mapName) {
    // The old field goes first, so a load that fails does not leave its balls behind.
    DestroyMap();
    mMapName = mapName;

    std::string text;
    if (mIsInEditorMode) {
        std::error_code ec;
        // A name with a separator, or one that is just dots, could lead out of the map directory,
        // so it is treated as a missing file.
        const bool plainName = mapName.find_first_of("/\\") == std::string::npos && mapName != ".." && mapName != ".";
        const auto file = EditorMapFile(mapName);
        if (!plainName || !std::filesystem::is_regular_file(file, ec)) {
            engine::Log::Error("File Not exist:Resources/Map/" + mapName);
            return false;
        }
        // The size is checked before reading, so an oversized file is never brought into memory.
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > MapFile::kMaxTextBytes) {
            engine::Log::Error("Map load failed:" + mapName + ":file too large or unreadable");
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        engine::Log::Info(text);
    } else {
        // A missing resource leaves text empty, which LoadMapText reports as a map not found.
        if (auto res = H::GetResource(mapName, "Map")) {
            text = std::move(*res);
            engine::Log::Info(text);
        }
    }
    return LoadMapText(mapName, text);
}

// Success means that every ball record was usable: with skipped records the rest of the map is
// still built, but the result is false. Failures after InitEmptyMap leave the centre standing
// without balls.
bool GameMap::LoadMapText(const std::string& mapName, const std::string& text) {
    if (text.empty()) {
        engine::Log::Error("Map file not found:Map\\" + mapName);
        return false;
    }
    if (mCenter || !mBallDic.empty()) DestroyMap();
    mMapName = mapName;

    MapFileContent content = MapFile::Parse(text);
    if (!content.hasCenter) {
        engine::Log::Error("Map load failed:" + mapName + ":" + content.error);
        return false;
    }
    InitEmptyMap(mapName, content.center);
    if (!content.hasBalls) {
        engine::Log::Error("Map load failed:" + mapName + ":" + content.error);
        return false;
    }

    // Collects the map's own colours, each once and in file order, before a ball is created, as
    // CreateANewBall draws from this list.
    mRandColorList.clear();
    for (const auto& b : content.balls)
        if (b.mColorType != EColorType::Rand &&
            std::find(mRandColorList.begin(), mRandColorList.end(), b.mColorType) == mRandColorList.end())
            mRandColorList.push_back(b.mColorType);

    const auto levelId = MapFile::ParseMapName(mapName);
    if (!levelId) {
        engine::Log::Error("Map load failed:" + mapName + ":map name is not a level number 0..65535");
        return false;
    }
    const StaticData::LevelData* level = StaticData::StaticDataMgr::mInstance().mLevelDataMap.Find(*levelId);
    if (!level) {
        engine::Log::Error("Can't find LevelData with map name:" + mapName);
        return false;
    }
    // Tops the list up in enum order until the level's colour count is reached. With Red and Blue
    // in the map and a count of 4, Green and Purple are added. A map that already has more colours
    // than the count keeps them all.
    for (int32_t c = 1; c <= 10 && static_cast<int32_t>(mRandColorList.size()) < level->mBallColorCount; ++c) {
        const auto color = static_cast<EColorType>(c);
        if (std::find(mRandColorList.begin(), mRandColorList.end(), color) == mRandColorList.end())
            mRandColorList.push_back(color);
    }
    for (const auto& b : content.balls) CreateANewBall(b.mBallType, b.mColorType, b.mLayer, b.mPhase, b.mIndex);
    engine::Log::Info("Map Loaded:" + mapName);
    return content.skippedBalls == 0;
}

bool GameMap::SaveMap() {
    std::vector<BallSignificantData> balls;
    for (Ball* b : GetAllBalls()) balls.push_back(BallSignificantData::Create(*b));
    const std::string text = MapFile::Write(transform()->position(), balls);
    const auto file = EditorMapFile(mMapName);
    // The text goes to a temporary file that replaces the map only after a complete write, so a
    // failed save leaves the former map file as it was.
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the last data, so the stream is tested after it; a full disk may show up
        // only here.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::Error("Map save failed:" + file.string());
        return false;
    }
    engine::Log::Info("Map Saved");
    return true;
}

// ------------------------------------------------------------------------------------------------
// Turns

EColorType GameMap::DrawColorOtherThan(EColorType current) const {
    // The list must not be empty; callers test that first. The redraws are capped so that a list
    // holding nothing but the current colour still ends, and current can therefore come back. With
    // two equally likely colours that takes eleven equal draws in a row, 1 in 2048.
    const int n = static_cast<int>(mRandColorList.size());
    EColorType c = mRandColorList[engine::Random::Range(0, n)];
    for (int redraw = 0; redraw < 10 && c == current; ++redraw) c = mRandColorList[engine::Random::Range(0, n)];
    return c;
}

void GameMap::OnNewTurn() {
    const std::vector<Ball*> balls = GetAllBalls();
    // The acting balls are fixed before the loop, so a ball born this turn does not act until the
    // next one. The Ptr handles let the loop skip a ball that has gone in the meantime.
    std::vector<engine::Ptr<Ball>> acting(balls.begin(), balls.end());
    bool split = false;
    for (const engine::Ptr<Ball>& ptr : acting) {
        Ball* ball = ptr.get();
        if (!ball) continue;
        if (ball->mBallType == EBallType::Changing) {
            if (mRandColorList.empty()) continue;
            ball->SetBallType(EBallType::Changing, DrawColorOtherThan(ball->mColorType));
            ShowEffectAt("ChangeColor", ball->transform(), ball->transform()->position() + Vec3{0, 0, -0.05f}, 0.6f);
        } else if (ball->mBallType == EBallType::Spliting) {
            std::string target;
            // Takes the first empty slot in neighbour order. The dictionary is asked afresh for
            // each ball, so a slot filled by an earlier split this turn is passed over, and a ball
            // that is fully enclosed does not split.
            for (std::string& id : GetNeibourBalls(ball->mLayer, ball->mPhase, ball->mIndex, true))
                if (!mBallDic.contains(id)) {
                    target = std::move(id);
                    break;
                }
            if (target.empty() || mRandColorList.empty()) continue;
            int32_t l, p, i;
            ParseBallID(target, l, p, i);
            Ball* born = CreateANewBall(EBallType::Color, DrawColorOtherThan(ball->mColorType), l, p, i);
            if (!born) continue;
            StartCoroutine(ProcessSplitBallAnim(ball, born));
            split = true;
        }
    }
    // One sound for the turn, however many balls split.
    if (split) SoundMgr::PlaySoundEffect("SplitBall", 0.8f);
}

engine::Routine GameMap::ProcessSplitBallAnim(Ball* oldBallRaw, Ball* newBallRaw) {
    // Held through Ptr because either ball may be removed during the wait; newBall is tested again
    // after it for that reason.
    engine::Ptr<Ball> oldBall(oldBallRaw), newBall(newBallRaw);
    if (oldBall)
        ShowEffectAt("SplitBall", oldBall->transform(), oldBall->transform()->position() + Vec3{0, 0, -0.01f}, 0.5f);
    if (!newBall) co_return;
    // The full scale must be read before it is set to zero, as it is the target of the growth. The
    // new ball stays invisible for 0.15 seconds and then grows for 0.25.
    const Vec3 scale = newBall->transform()->localScale();
    newBall->transform()->SetLocalScale({0, 0, 0});
    co_await engine::Wait::Seconds(0.15f);
    if (!newBall) co_return;
    engine::Tween::Scale(newBall->transform(), scale, 0.25f).SetEase(engine::Ease::OutBack);
}

// ------------------------------------------------------------------------------------------------
// Snapshots

MapSnapshot GameMap::CreateSnapshot() const {
    MapSnapshot snapshot;
    for (Ball* b : GetAllBalls()) snapshot.AddBall(*b);
    if (mCenter) snapshot.mBallCenterPos = mCenter->transform()->position();
    return snapshot;
}

void GameMap::RestoreFromSnapshot(const MapSnapshot& snapshot) {
    if (mCenter) mCenter->transform()->SetPosition(snapshot.mBallCenterPos);
    // Balls whose slot is in the snapshot keep their objects and just take over the recorded
    // values; missing ones are created.
    for (auto [id, rec] : snapshot.mBalls) {
        if (Ball* b = GetBall(id))
            rec.Restore(*b);
        else
            CreateANewBall(rec.mBallType, rec.mColorType, rec.mLayer, rec.mPhase, rec.mIndex);
    }
    // Removes the balls the snapshot does not know, at once and without the fall. The walk uses a
    // copy of the keys because DeleteBall changes the dictionary.
    for (const std::string& id : mBallDic.keys())
        if (!snapshot.mBalls.contains(id)) DeleteBall(id, false);
}

}  // namespace game
