/*
 * Keeps a queue of colours and mirrors it in a row of slot objects, where slot 0 shows the next
 * shot and is also where it starts. Filling, advancing and recolouring run as coroutines that take
 * turns through mAnimating, which also blocks firing. A shot removes the first entry but leaves
 * the other slots where they are, so PushQueue has to follow to close the gap and top the queue
 * up. New colours are picked from those on the map given to SetGameMap, and the first fill waits
 * until there is one.
 */
#include "game/shooting/Shooter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundMgr.h"
#include "game/field/Ball.h"
#include "game/field/GameMap.h"
#include "game/flow/GS_Game.h"
#include "game/flow/GameLogic.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/ShootingPhysics.h"

namespace game {

namespace {

using engine::Vec3;
using engine::Wait;

constexpr float kFillRise = 0.3f;
constexpr float kFillStagger = 0.05f;
constexpr float kFillSettle = 0.3f;
constexpr float kAdvance = 0.2f;
// Longer than kAdvance, so the slots have arrived before PushQueueProcess puts them back at their
// rest poses.
constexpr float kAdvanceWait = 0.23f;
constexpr float kAddRise = 0.3f;
constexpr float kAddStagger = 0.05f;
constexpr float kPushSettle = 0.35f;
constexpr float kRecolourDrop = 0.1f;
// Longer than kRecolourDrop, so the sprite changes after the slot has reached the bottom of its
// drop.
constexpr float kRecolourWait = 0.15f;
constexpr float kRecolourRise = 0.2f;
constexpr float kRecolourSettle = 0.3f;
constexpr float kRecolourRetry = 0.1f;
constexpr float kLineEndAlpha = 0.7f;
constexpr float kLineDepthOffset = 0.01f;

bool Contains(const std::vector<EColorType>& colors, EColorType c) {
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}

}  // namespace

// --- life

void Shooter::Awake() { mInstance = this; }

void Shooter::OnDestroy() {
    // A newer shooter may already have taken over mInstance in its Awake; that one must stay
    // registered.
    if (mInstance == this) mInstance = nullptr;
}

void Shooter::Start() {
    if (m_TempBall) m_TempBall->SetActive(false);
    ShowLaserEffect(false);
    mQueueMaxLength = LimitQueueLength(GameLogic::sLevelData.mShootBallCount);

    // Rest poses are recorded before FillQueue shifts any slot. An empty slot still gets an entry,
    // so that index i means the same slot in both lists and in m_ShootingQueue.
    mShootingBallsInitPos.clear();
    mShootingBallsInitScale.clear();
    for (const auto& slot : m_ShootingQueue) {
        engine::GameObject* s = slot.get();
        mShootingBallsInitPos.push_back(s ? s->transform()->position() : Vec3{});
        mShootingBallsInitScale.push_back(s ? s->transform()->localScale() : Vec3::One());
        if (s) s->SetActive(false);
    }

    SetShootingLineReflection(false);
    FillQueue();
}

// Turns the level's wish into a usable length, applying both corrections in turn. With 4 slots, a
// wish of 0 first becomes the default of 5 and is then cut to 4; a wish of 3 is kept.
int Shooter::LimitQueueLength(int wanted) const {
    const int slots = static_cast<int>(m_ShootingQueue.size());
    int length = wanted;
    if (length <= 0) {
        engine::Log::Warning("Shooter:level has no queue length (" + std::to_string(wanted) + "), using " +
                             std::to_string(mQueueMaxLength));
        length = mQueueMaxLength;
    }
    // The queue routines show entry i in slot i, so the queue may never outgrow the slots.
    if (length > slots) {
        engine::Log::Warning("Shooter:queue length " + std::to_string(length) + " exceeds the " +
                             std::to_string(slots) + " slots, using " + std::to_string(slots));
        length = slots;
    }
    return length;
}

// --- class-wide operations

void Shooter::SetGameMap(GameMap* map) {
    if (mInstance) mInstance->mMap = map;
}

int Shooter::QueueCount() { return mInstance ? static_cast<int>(mInstance->mQueue.size()) : 0; }

void Shooter::FillQueue() {
    if (mInstance) mInstance->StartCoroutine(mInstance->FillQueueProcess());
}

void Shooter::PushQueue(int addBallCnt) {
    if (mInstance) mInstance->StartCoroutine(mInstance->PushQueueProcess(addBallCnt));
}

void Shooter::UpdateQueueColors() {
    if (mInstance) mInstance->StartCoroutine(mInstance->_UpdateQueueColors());
}

FlyBall* Shooter::ShootABall(Vec3 toPos, IFlyBallEventDelegate* eventDelegate) {
    Shooter* self = mInstance;
    // While a queue routine runs, slots are in motion and entries may still change, so no shot is
    // taken.
    if (!self || self->mQueue.empty() || self->mAnimating) return nullptr;
    engine::GameObject* launchSlot = self->Slot(0);
    if (!launchSlot) return nullptr;
    const Vec3 from = launchSlot->transform()->position();
    if (toPos.y <= from.y) return nullptr;  // a shot must go upward

    Ball* ball = GS_Game::CreateABallObj(EBallType::Color, self->mQueue[0], from, "FlyBall");
    if (!ball) {
        engine::Log::Error("Shooter:no ball to fire");
        return nullptr;
    }
    ball->mIsFlyBall = true;
    auto* fly = ball->gameObject()->AddComponent<FlyBall>();
    fly->StartFly(from, toPos, eventDelegate);

    // From here until PushQueueProcess runs, entry i is still displayed by slot i + 1. Slot 0 is
    // hidden because its ball is now the flying one.
    self->mQueue.erase(self->mQueue.begin());
    launchSlot->SetActive(false);
    if (self->mShootingLineReflection) self->ShowLaserEffect(false);

    if (self->mShootingLineReflection) SoundMgr::PlaySoundEffect("ShootLaser", 0.6f);
    else SoundMgr::PlaySoundEffect("ShootNormal", 0.5f);
    return fly;
}

void Shooter::ShowShootingLine(bool show) {
    Shooter* self = mInstance;
    if (!self || !self->m_ShootingLine) return;
    self->m_ShootingLine->gameObject()->SetActive(show);
    // The line takes the colour of the next shot and fades towards its end. With an empty queue it
    // keeps the colours it had.
    if (!self->mQueue.empty()) {
        engine::Color c = Ball::GetBallColor(self->mQueue[0]);
        self->m_ShootingLine->SetStartColor(c);
        c.a = kLineEndAlpha;
        self->m_ShootingLine->SetEndColor(c);
    }
}

std::optional<Vec3> Shooter::LaunchPoint() {
    Shooter* self = mInstance;
    engine::GameObject* launchSlot = self ? self->Slot(0) : nullptr;
    if (!launchSlot) return std::nullopt;
    return launchSlot->transform()->position();
}

engine::Quat Shooter::LookAt2D(engine::Vec2 forward) {
    // atan2 measures from the x axis, while the graphic points up at rest, hence the 90 degrees.
    // Straight up (0, 1) gives 0, and right (1, 0) gives -90, a clockwise turn.
    const float degrees = std::atan2(forward.y, forward.x) * engine::kRad2Deg - 90.0f;
    return engine::Quat::AngleAxis(degrees, {0, 0, 1});
}

engine::Vec2 Shooter::ClampAim(engine::Vec2 forward) {
    // With x passed first, the angle is measured from straight up and is positive to the right.
    // Pointing right (1, 0) gives 90, is cut to 80 and comes back as about (0.98, 0.17).
    const float angle = std::clamp(std::atan2(forward.x, forward.y) * engine::kRad2Deg, -kMaxAimAngle, kMaxAimAngle);
    const float a = angle * engine::kDeg2Rad;
    return {std::sin(a), std::cos(a)};
}

void Shooter::UpdateShootingLine(Vec3 mousePos) {
    Shooter* self = mInstance;
    if (!self) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const Vec3 w = cam->ScreenToWorldPoint(mousePos);

    // Dragged below the cannon, the aim stays upward rather than sweeping across the lower panel.
    if (self->transform()->childCount() > 0) {
        engine::Transform* launcher = self->transform()->GetChild(0);
        // The launcher aims from its own position and the line below from slot 0, so the two
        // angles can differ when those positions do.
        const Vec3 f = w - launcher->position();
        launcher->SetRotation(LookAt2D(ClampAim({f.x, f.y})));
    }

    engine::GameObject* launchSlot = self->Slot(0);
    if (!launchSlot) return;
    Vec3 p = launchSlot->transform()->position();
    p.z += kLineDepthOffset;
    const engine::Vec2 aim = ClampAim({w.x - p.x, w.y - p.y});
    Vec3 d{aim.x, aim.y, 0};

    std::vector<Vec3> points{p};
    // The limit counts the starting point. The plain line therefore has one segment, and the laser
    // line has up to three, with two bounces.
    const size_t limit = self->mShootingLineReflection ? kLinePointsLaser : kLinePointsPlain;
    const uint32_t mask = ShootingPhysics::Mask({"Wall", "BallCenter", "Ball"});
    const int ballLayer = ShootingPhysics::Layer("Ball");
    const int centerLayer = ShootingPhysics::Layer("BallCenter");
    // Follows the aim from hit to hit. A ball, the centre or the bottom wall ends the line, as
    // does a cast that finds nothing.
    while (points.size() < limit) {
        auto hit = ShootingPhysics::Raycast(p, d, kLineCastDistance, mask);
        if (!hit) break;
        points.push_back(hit->point);
        p = hit->point;
        engine::GameObject* obj = hit->gameObject.get();
        if (obj->layer() == ballLayer || obj->layer() == centerLayer) break;
        std::string name = obj->name();
        // Walls are told apart by object name, in any letter case, so renaming a wall object
        // changes how the line bounces.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name.find("bottom") != std::string::npos) break;
        // A bounce flips one component: (0.6, 0.8) becomes (0.6, -0.8) at the top and (-0.6, 0.8)
        // at a side. A wall with none of these words in its name leaves the direction as it was.
        if (name.find("top") != std::string::npos) d.y = -d.y;
        else if (name.find("left") != std::string::npos || name.find("right") != std::string::npos) d.x = -d.x;
    }

    if (self->m_ShootingLine) self->m_ShootingLine->SetPositions(points);
    // The list holds at least the starting point, so back() is valid even when the first cast
    // misses.
    if (self->m_AimDot) self->m_AimDot->transform()->SetPosition(points.back());
}

void Shooter::SetShootingLineReflection(bool reflection) {
    Shooter* self = mInstance;
    if (!self) return;
    self->mShootingLineReflection = reflection;
    self->ShowLaserEffect(reflection);
    if (reflection) SoundMgr::PlaySoundEffect("UseLaserItem", 1.0f);
}

// --- slots

engine::GameObject* Shooter::Slot(size_t i) const { return i < m_ShootingQueue.size() ? m_ShootingQueue[i].get() : nullptr; }

void Shooter::SetSlotSprite(size_t i, EColorType color) const {
    if (engine::GameObject* s = Slot(i))
        if (auto* sr = s->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(Ball::GetBallSprite(color));
}

void Shooter::RefreshSlotLooks() {
    Shooter* self = mInstance;
    if (!self) return;
    for (size_t i = 0; i < self->mQueue.size(); ++i) self->SetSlotSprite(i, self->mQueue[i]);
}

void Shooter::MoveSlot(size_t i, Vec3 to, float duration) const {
    if (engine::GameObject* s = Slot(i)) engine::Tween::Move(s->transform(), to, duration);
}

void Shooter::ScaleSlot(size_t i, Vec3 to, float duration) const {
    if (engine::GameObject* s = Slot(i)) engine::Tween::Scale(s->transform(), to, duration);
}

Vec3 Shooter::RestPos(size_t i) const {
    if (i < mShootingBallsInitPos.size()) return mShootingBallsInitPos[i];
    engine::GameObject* s = Slot(i);
    return s ? s->transform()->position() : Vec3{};
}

Vec3 Shooter::RestScale(size_t i) const {
    if (i < mShootingBallsInitScale.size()) return mShootingBallsInitScale[i];
    engine::GameObject* s = Slot(i);
    return s ? s->transform()->localScale() : Vec3::One();
}

void Shooter::KillSlotTweens(size_t i) const {
    if (engine::GameObject* s = Slot(i)) engine::Tween::Kill(s->transform());
}

// Puts a slot somewhere at once, stopping whatever tween still moves it.
void Shooter::PlaceSlot(size_t i, Vec3 position, Vec3 scale) const {
    engine::GameObject* s = Slot(i);
    if (!s) return;
    KillSlotTweens(i);
    s->transform()->SetPosition(position);
    s->transform()->SetLocalScale(scale);
}

void Shooter::ShowLaserEffect(bool show) const {
    if (m_LaserOnEffect) m_LaserOnEffect->SetActive(show);
}

std::vector<EColorType> Shooter::FieldColors() const {
    // Without a map the list is empty. PickColor then falls back to blue, and the recolouring
    // routines leave the queue as it is.
    return mMap ? mMap->GetBallsColorList() : std::vector<EColorType>{};
}

// Each colour present is equally likely, however many balls it has.
EColorType Shooter::PickColor(const std::vector<EColorType>& colors) {
    if (colors.empty()) return EColorType::Blue;
    return colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
}

// --- routines

engine::Routine Shooter::FillQueueProcess() {
    while (!mMap) co_await Wait::Frame();
    while (mAnimating) co_await Wait::Frame();
    // There is no suspension between the last test of the flag and this line, so two waiting
    // routines cannot both go on. Each path to the end has to clear the flag, or firing and the
    // other routines stay blocked.
    mAnimating = true;
    const std::vector<EColorType> colors = FieldColors();
    while (static_cast<int>(mQueue.size()) < mQueueMaxLength) mQueue.push_back(PickColor(colors));

    for (size_t i = 0; i < m_ShootingQueue.size(); ++i) {
        engine::GameObject* s = Slot(i);
        if (!s) continue;
        if (i < mQueue.size()) {
            SetSlotSprite(i, mQueue[i]);
            // A slot already on show just gets its sprite; a hidden one appears below its place
            // and rises. Five hidden slots start 0.05 s apart.
            if (!s->activeSelf()) {
                s->SetActive(true);
                PlaceSlot(i, RestPos(i) + kDropOffset, RestScale(i));
                MoveSlot(i, RestPos(i), kFillRise);
                co_await Wait::Seconds(kFillStagger);
            }
        } else {
            s->SetActive(false);
        }
    }
    // ShootABall hides the effect when it fires in laser mode, so it is shown again once a ball is
    // back in place.
    if (!m_ShootingQueue.empty() && mShootingLineReflection) ShowLaserEffect(true);
    co_await Wait::Seconds(kFillSettle);
    mAnimating = false;
}

// Closes the gap left by a shot, adds up to addBallCnt colours and then recolours entries whose
// colour has left the field. Call it after the shot has taken entry 0 away, since the slots slide
// by one place whatever the queue holds.
engine::Routine Shooter::PushQueueProcess(int addBallCnt) {
    while (mAnimating) co_await Wait::Frame();
    mAnimating = true;

    // Every shown slot moves up to the place of the one before it.
    for (size_t j = 0; j + 1 < m_ShootingQueue.size(); ++j) {
        engine::GameObject* next = Slot(j + 1);
        if (!next || !next->activeSelf()) break;
        MoveSlot(j + 1, RestPos(j), kAdvance);
        ScaleSlot(j + 1, RestScale(j), kAdvance);
    }
    co_await Wait::Seconds(kAdvanceWait);

    for (size_t j = 0; j < m_ShootingQueue.size(); ++j) {
        engine::GameObject* s = Slot(j);
        if (!s) continue;
        // The slot objects jump back to their own places and take the sprites of the shortened
        // queue, so the picture does not change. With red, green, blue and red fired, slot 1
        // slides green to the front; then slot 0 shows green, slot 1 blue, and slot 2 is hidden.
        PlaceSlot(j, RestPos(j), RestScale(j));
        if (j < mQueue.size()) {
            s->SetActive(true);
            SetSlotSprite(j, mQueue[j]);
        } else {
            s->SetActive(false);
        }
    }
    if (!m_ShootingQueue.empty() && mShootingLineReflection) ShowLaserEffect(true);

    // Read after the advance, so the picks follow the field as it is now and not as it was when
    // the call was made.
    const std::vector<EColorType> colors = FieldColors();
    for (int n = 0; n < addBallCnt; ++n) {
        // With 4 of 5 entries queued, a request for 3 adds one and stops.
        if (static_cast<int>(mQueue.size()) >= mQueueMaxLength || mQueue.size() >= m_ShootingQueue.size()) break;
        mQueue.push_back(PickColor(colors));
        const size_t s = mQueue.size() - 1;
        if (engine::GameObject* slot = Slot(s)) {
            slot->SetActive(true);
            PlaceSlot(s, RestPos(s) + kDropOffset, RestScale(s));
            MoveSlot(s, RestPos(s), kAddRise);
            SetSlotSprite(s, mQueue[s]);
        }
        co_await Wait::Seconds(kAddStagger);
    }

    // With an empty list, every queued colour would count as gone, so the pass is skipped.
    if (!colors.empty()) co_await RecolourPass(colors);
    co_await Wait::Seconds(kPushSettle);
    mAnimating = false;
}

engine::Routine Shooter::_UpdateQueueColors() {
    while (mAnimating) co_await Wait::Seconds(kRecolourRetry);
    mAnimating = true;
    const std::vector<EColorType> colors = FieldColors();
    if (!colors.empty()) co_await RecolourPass(colors);
    // Outlasts the last rise of 0.2 s, so firing is not allowed again while a slot is still
    // moving.
    co_await Wait::Seconds(kRecolourSettle);
    mAnimating = false;
}

// Leaves mAnimating alone: the caller must already hold it and release it afterwards. Slots are
// handled one after another, so two replaced colours take two waits of 0.15 s.
engine::Routine Shooter::RecolourPass(std::vector<EColorType> colors) {
    for (size_t a = 0; a < mQueue.size(); ++a) {
        if (Contains(colors, mQueue[a])) continue;
        // The entry changes before the animation, while the slot shows the old sprite until it has
        // dropped.
        mQueue[a] = PickColor(colors);
        KillSlotTweens(a);
        MoveSlot(a, RestPos(a) + kDropOffset, kRecolourDrop);
        co_await Wait::Seconds(kRecolourWait);
        // The queue may have become shorter during the wait, so the index is checked again before
        // use.
        if (a >= mQueue.size()) break;
        SetSlotSprite(a, mQueue[a]);
        KillSlotTweens(a);
        MoveSlot(a, RestPos(a), kRecolourRise);
    }
}

}  // namespace game
