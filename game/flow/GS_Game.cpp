/*
 * Runs one level of play, from building the field to handing over to the result state. Entering
 * the state loads the map; from then on Update turns pointer or key input into a shot, and the
 * Shooter returns the ball that becomes mFlyBall. What the ball meets comes back through the
 * OnFly... handlers, which attach it, burst a group, bounce it or decide the level, then move the
 * queue on. New shots are held back by mFlyBall, mAnimating and mPunishBalls together, so code
 * that sets one of them must also clear it. The result in GameLogic leaves NotYet once per
 * attempt, and UseSpinToContinue sets it back.
 */
#include "game/flow/GS_Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/OpenUrl.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundMgr.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/data/VersionInfo.h"
#include "game/field/GameMap.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/TaskMgr.h"
#include "game/items/ShopMgr.h"
#include "game/items/UseItemTip.h"
#include "game/scene/FishMgr.h"
#include "game/scene/SceneBg.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/GameCenterMgr.h"
#include "game/tasks/GuideMgr.h"
#include "game/tasks/TipOf3Stars.h"
#include "game/services/PluginUtil.h"
#include "game/services/UmengMgr.h"
#include "game/scene/ScoreBar.h"
#include "game/shooting/FlyBall.h"
#include "game/shooting/InputMgr.h"
#include "game/shooting/PunishBall.h"
#include "game/shooting/Shooter.h"
#include "game/shooting/Walls.h"
#include "game/ui/DebugMode.h"
#include "game/ui/EffectCreator.h"
#include "game/ui/H.h"
#include "game/ui/UIAdapter.h"

namespace game {

using engine::Vec3;

namespace {

// A small step along negative z, added to a ball's position so that an effect does not lie at the
// same depth as the ball it covers.
constexpr Vec3 kInFront{0, 0, -0.01f};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// An effect from the library, placed at a world point and destroyed after `lifeTime` seconds.
engine::GameObject* ShowEffect(std::string_view name, Vec3 pos, float lifeTime, bool screenScaled = true) {
    // The library may have no such effect, so the result can be null and callers that go on using
    // it must test it.
    engine::GameObject* effect = EffectCreator::CreateEffect(name);
    if (!effect) return nullptr;
    if (screenScaled) EffectCreator::ScaleEffectAccordingToScreenRatio(effect);
    effect->transform()->SetPosition(pos);
    // The effect removes itself, so most callers drop the pointer. Code that keeps it across
    // frames needs an engine::Ptr, as ComboBalls does.
    engine::Object::Destroy(effect, lifeTime);
    return effect;
}

// Turns counterclockwise about the z axis and keeps z: {0, 1, 0} turned by 90 degrees gives {-1,
// 0, 0}.
Vec3 TurnZ(Vec3 v, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Lifecycle

void GS_Game::Awake() { mInstance = this; }

// Clears the pointer only if it still names this object, so that a newer instance that has already
// registered in Awake is not wiped out by the old one going away.
void GS_Game::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

// OnDisable must remove the same three pairs of event and method. It builds fresh handlers from
// the same object and method, so an event added here needs its twin there, or it would still be
// delivered to a disabled state.
void GS_Game::OnEnable() {
    EventMgr::AddEventHandler("BallHitWall", EventHandler::Make(this, &GS_Game::OnBallHitWall));
    EventMgr::AddEventHandler("AddStar", EventHandler::Make(this, &GS_Game::OnAddStar));
    EventMgr::AddEventHandler("BallWillCollide", EventHandler::Make(this, &GS_Game::OnBallWillCollideEvent));
    if (m_UpPanelUI) m_UpPanelUI->SetActive(true);
    if (m_DownPanelUI) m_DownPanelUI->SetActive(true);
}

void GS_Game::OnDisable() {
    EventMgr::RemoveEventHandler("BallHitWall", EventHandler::Make(this, &GS_Game::OnBallHitWall));
    EventMgr::RemoveEventHandler("AddStar", EventHandler::Make(this, &GS_Game::OnAddStar));
    EventMgr::RemoveEventHandler("BallWillCollide", EventHandler::Make(this, &GS_Game::OnBallWillCollideEvent));
    if (m_UpPanelUI) m_UpPanelUI->SetActive(false);
    if (m_DownPanelUI) m_DownPanelUI->SetActive(false);
}

void GS_Game::OnStateEnter(const std::string& param) {
    // Continuing after a loss keeps the field as it stands; other parameters build a new one.
    if (param == "UseSpinToContinue") {
        UseSpinToContinue();
        return;
    }
    // PlayTakesShot compares against this frame, so a press made in the frame of entry cannot
    // become a shot.
    mEnteredFrame = engine::Time::FrameCount();
    LoadMap();
    if (GameLogic::sLevelID == 1) GuideMgr::ShowGuide("引导-发射球提示");
}

void GS_Game::OnStateExit(const std::string& /*param*/) {}

// ------------------------------------------------------------------------------------------------
// Helpers

engine::Rigidbody* GS_Game::CenterBody() const {
    // Null when the map, its center or the body is absent, for instance before LoadMap has run.
    // Callers test the result.
    BallCenter* center = mMap ? mMap->GetCenter() : nullptr;
    return center ? center->GetComponent<engine::Rigidbody>() : nullptr;
}

// Falls back to the origin without a center. Where that would matter, test GetCenter first, as the
// punish ball code does.
Vec3 GS_Game::CenterPosition() const {
    BallCenter* center = mMap ? mMap->GetCenter() : nullptr;
    return center ? center->transform()->position() : Vec3{};
}

// Prefers the ball linked in mFlyBall and falls back to the component on the same object. Rand is
// the answer when no colour can be found.
EColorType GS_Game::FlyBallColor() const {
    if (!mFlyBall) return EColorType::Rand;
    Ball* ball = mFlyBall->mBall ? mFlyBall->mBall.get() : mFlyBall->GetComponent<Ball>();
    return ball ? ball->mColorType : EColorType::Rand;
}

// Clearing the pointer in the same call ends the flight at once for the guards that test mFlyBall,
// so a new shot need not wait for the object to go. Harmless when nothing is flying.
void GS_Game::DestroyFlyBall() {
    if (mFlyBall) engine::Object::Destroy(mFlyBall->gameObject());
    mFlyBall = nullptr;
}

// Drops entries whose object is gone before counting. Without this, a punish ball destroyed
// elsewhere would count as in flight and block shooting from then on.
int GS_Game::PunishBallsInFlight() {
    std::erase_if(mPunishBalls, [](const engine::Ptr<PunishBall>& p) { return !p; });
    return static_cast<int>(mPunishBalls.size());
}

// ------------------------------------------------------------------------------------------------
// The ball factory

Ball* GS_Game::CreateABallObj(EBallType ballType, EColorType colortype, Vec3 pos, const std::string& ballname) {
    // Returns null when the prefab cannot be created or carries no Ball; in the second case the
    // useless object is destroyed so that it does not stay in the scene.
    engine::GameObject* obj = engine::Resources::Instantiate("BallPrefabs/Ball");
    if (!obj) return nullptr;
    Ball* ball = obj->GetComponent<Ball>();
    if (!ball) {
        engine::Log::Error("CreateABallObj:BallPrefabs/Ball has no Ball");
        engine::Object::Destroy(obj);
        return nullptr;
    }
    obj->SetName(ballname);
    obj->transform()->SetPosition(pos);
    // A ball made while a field exists takes the center's scale, so that it matches the balls
    // already there. With no field it keeps the scale of the prefab.
    if (mInstance && mInstance->mMap)
        if (BallCenter* center = mInstance->mMap->GetCenter())
            obj->transform()->SetLocalScale(center->transform()->localScale());
    // The integer Range leaves out its upper bound, so this draws 1 to 10. It must come before
    // SetBallType, which is thereby given a definite colour.
    if (colortype == EColorType::Rand) colortype = static_cast<EColorType>(engine::Random::Range(1, 11));
    ball->SetBallType(ballType, colortype);
    return ball;
}

// ------------------------------------------------------------------------------------------------
// Field and turns

void GS_Game::LoadMap() {
    // A second entry without a scene reload must not leave the old field behind.
    if (mMap) engine::Object::Destroy(mMap->gameObject());
    engine::GameObject* mapObj = engine::GameObject::Create("GameMap");
    mapObj->transform()->SetPosition({0, 0, 0});
    mMap = mapObj->AddComponent<GameMap>();
    mMap->LoadMap(std::to_string(GameLogic::sLevelID));

    // Taken right after loading, this count is the full mark for progress. ComboBalls later
    // reports the remaining count of the same kind to the stars and the score bar.
    const int k = mMap->GetComboableBallCount();
    GameLogic::SetMapBallCount(k);
    ScoreBar::SetMaxBallCount(k);

    Shooter::SetGameMap(mMap.get());
    FishMgr::OnMapLoaded(mMap->GetCenter());

    // The sideways push is applied one unit above the origin, where the map is placed, so it sets
    // the cluster turning instead of just shoving it. The strength varies between 3 and 5 from
    // load to load.
    if (engine::Rigidbody* body = CenterBody()) {
        const float r = engine::Random::Range(3.0f, 5.0f);
        body->AddForceAtPosition({r, 0, 0}, {0, 1, 0});
    }

    // The tip needs at least one laser item in stock and a level above 2. It comes a second late,
    // after the field has appeared.
    if (ItemMgr::mInstance && ItemMgr::mInstance->GetItemCnt(ItemMgr::LaserItemID) >= 1 && GameLogic::sLevelID > 2)
        Invoke("ShowUseLaserTip", [this] { ShowUseLaserTip(); }, 1.0f);
    if (GameLogic::sLevelID == 2) GuideMgr::ShowGuide("引导-消除所有球提示");
}

void GS_Game::ShowUseLaserTip() {
    if (m_UseLaserTip) m_UseLaserTip->Show();
}

// Marks the end of a shot. A miss calls it at once, while a combo calls it through the callback of
// ComboBalls, after the group has gone and the count is up to date.
void GS_Game::OnNewTurn() {
    if (mMap) mMap->OnNewTurn();
    if (GameLogic::sLevelID == 1 && mMap && mMap->GetBallCount() == 0) GuideMgr::ShowGuide("引导-射击核心提示");
}

// The way on after a shot that burst nothing. Once the queue has run out, such a shot brings
// punish balls and a refill instead of the next ball. A combo does not pass through here but
// pushes the queue itself.
void GS_Game::AdvanceQueue() {
    if (Shooter::QueueCount() != 0)
        Shooter::PushQueue(0);
    else
        AddPunishBallsAddFillShooter();
}

void GS_Game::AddPunishBallsAddFillShooter() {
    // A wave still in flight is not doubled; the refill is left out as well in that case.
    if (PunishBallsInFlight() > 0) return;

    const int n = GameLogic::sLevelData.mAddBallCount;
    // Punish balls take their colours from those the field reports. With an empty list or no
    // center none are launched, yet the queue is still refilled below.
    const std::vector<EColorType> colors = mMap ? mMap->GetBallsColorList() : std::vector<EColorType>{};
    if (!colors.empty() && mMap && mMap->GetCenter()) {
        const Vec3 origin = CenterPosition();
        const uint32_t wallMask = 1u << engine::Layers::Define("Wall");
        const int flyBallLayer = engine::Layers::Define("FlyBall");
        int attempts = 0;
        // A ray that misses the walls or a ball that cannot be created costs an attempt but adds
        // no ball. The limit on attempts keeps such failures from looping without end, so fewer
        // than n balls may be launched.
        while (static_cast<int>(mPunishBalls.size()) < n && attempts < kMaxPunishAttempts) {
            const EColorType color = colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
            const int angle = engine::Random::Range(0, 360);
            const Vec3 dir = TurnZ({0, 1, 0}, static_cast<float>(angle));
            ++attempts;
            // The mask lets the ray see walls alone, so balls between the center and the wall do
            // not shorten the distance.
            auto hit = engine::Physics::Raycast(origin, dir, 1000.0f, wallMask);
            if (!hit) continue;
            // The start lies at a fixed fraction of the way from the center to the wall in the
            // drawn direction. StartFly gets the reverse direction, so the ball flies back towards
            // the center.
            const Vec3 pos = origin + dir * (hit->distance * kPunishStartFraction);
            Ball* ball = CreateABallObj(EBallType::Color, color, pos, "PunishBall");
            if (!ball) continue;
            ball->gameObject()->SetLayer(flyBallLayer);
            ball->mIsFlyBall = true;
            auto* punish = ball->gameObject()->AddComponent<PunishBall>();
            // The callback may come many frames later, so it holds an engine::Ptr and does nothing
            // if this object has gone by then.
            engine::Ptr<GS_Game> self(this);
            punish->StartFly(pos, -dir, ball, [self](PunishBall* pb, engine::GameObject* hitObj) {
                if (self) self->OnPunishBallHitBall(pb, hitObj);
            });
            mPunishBalls.emplace_back(punish);
        }
    }
    Shooter::FillQueue();
}

void GS_Game::OnPunishBallHitBall(PunishBall* punishBall, engine::GameObject* hitBall) {
    // Ends the flight of one punish ball: it joins the field if its slot is free and is destroyed
    // in either case. No group is searched and no turn is passed, so a punish ball that completes
    // three of a colour bursts nothing by itself.
    if (!punishBall) return;
    if (hitBall && mMap && mMap->GetCenter()) {
        const Vec3 pos = punishBall->transform()->position();
        const std::string id = mMap->GetBallIDByPosition(pos);
        Ball* own = punishBall->mBall ? punishBall->mBall.get() : punishBall->GetComponent<Ball>();
        int32_t l, p, i;
        // The slot must exist, be empty and have an id that parses into layer, phase and index.
        // ParseBallID fills l, p and i, so it has to succeed before they are read.
        if (own && !id.empty() && !mMap->GetBall(id) && GameMap::ParseBallID(id, l, p, i)) {
            if (Ball* created = mMap->CreateANewBall(EBallType::Color, own->mColorType, l, p, i)) {
                // The slot's position minus the point of impact, both in the center's local space.
                // ShakeBall uses its direction and length for the swing.
                const Vec3 d = created->transform()->localPosition() - mMap->GetCenter()->transform()->InverseTransformPoint(pos);
                StartCoroutine(ShakeBall(created, d));
            }
        }
    }
    // The entry is taken out before the object is destroyed, so PunishBallsInFlight is right at
    // once and shooting can resume when the last one lands.
    std::erase_if(mPunishBalls, [&](const engine::Ptr<PunishBall>& pb) { return !pb || pb.get() == punishBall; });
    engine::Object::Destroy(punishBall->gameObject());
}

// ------------------------------------------------------------------------------------------------
// Per frame and input

bool GS_Game::IsFlyBallLost() const {
    // A ball is judged lost only after a minimum flight time, and then only when it is beyond a
    // wall by more than the margin, so a normal touch of a wall is left to OnFlyballHitWall.
    if (!mFlyBall || mFlyBall->mFlyTime <= kLostBallFlyTime) return false;
    const Vec3 p = mFlyBall->transform()->position();
    // A wall that is not set gives no position, and its side is then skipped instead of being
    // compared with the origin.
    auto wall = [&](engine::GameObject* w) -> std::optional<Vec3> {
        if (!w) return std::nullopt;
        return w->transform()->position();
    };
    Walls* walls = m_Walls.get();
    if (!walls) return false;
    if (auto top = wall(walls->m_TopWall); top && p.y > top->y + kLostBallMargin) return true;
    if (auto bottom = wall(walls->m_BottomWall); bottom && p.y < bottom->y - kLostBallMargin) return true;
    if (auto right = wall(walls->m_RightWall); right && p.x > right->x + kLostBallMargin) return true;
    if (auto left = wall(walls->m_LeftWall); left && p.x < left->x - kLostBallMargin) return true;
    return false;
}

void GS_Game::Update() {
    // Input comes first, so a ball shot in this frame is already followed by the background and
    // the lost-ball test below.
    UpdateShootingInput();
    if (!mFlyBall) return;
    if (m_SceneBg) m_SceneBg->SetFlyBallPos(mFlyBall->transform()->position());
    if (IsFlyBallLost()) {
        DestroyFlyBall();
        AdvanceQueue();
    }
}

// Decides whether a shot may start now. A missing GameLogic does not block it, whereas ClaimsKeys
// refuses keys in that case. A showing guide does not block it either; it holds back the keys
// through PanelShown.
bool GS_Game::PlayTakesShot() {
    if (!mMap || mFlyBall || mAnimating || PunishBallsInFlight() > 0) return false;
    // The input arrived with the hand-over from the ready screen: it began there.
    if (engine::Time::FrameCount() <= mEnteredFrame) return false;
    if (GameLogic::mInstance && GameLogic::mInstance->mGameResult != EGameResult::NotYet) return false;
    // Something lies over the field.
    if (ScreenSwitchBlackout::IsShowing()) return false;
    if (ShopMgr::mInstance && ShopMgr::mInstance->IsShown()) return false;
    if (TipOf3Stars::mInstance && TipOf3Stars::mInstance->IsShown()) return false;
    return true;
}

bool GS_Game::PressMayAim() { return !H::IsPointerOverUIObject() && PlayTakesShot(); }

// Covers more than PlayTakesShot does: the guide and the menu count as well. The menu is asked
// through an optional callback and counts as closed when none is set.
bool GS_Game::PanelShown() const {
    if (ShopMgr::mInstance && ShopMgr::mInstance->IsShown()) return true;
    if (TipOf3Stars::mInstance && TipOf3Stars::mInstance->IsShown()) return true;
    if (GuideMgr::IsShowing()) return true;
    return m_MenuShown && m_MenuShown();
}

bool GS_Game::ClaimsKeys() const {
    if (!GameLogic::mInstance || GameLogic::mInstance->mGameResult != EGameResult::NotYet) return false;
    return !ScreenSwitchBlackout::IsShowing() && !PanelShown();
}

void GS_Game::FirePendingShot() {
    // A shot stored by Fire waits here while the Shooter animates. After that it is used up
    // whether or not it can leave: it is reset before the guards, so one blocked by a running
    // combo or a decided level is dropped instead of going off later.
    if (!mPendingShot) return;
    const bool waiting = Shooter::mInstance && Shooter::mInstance->mAnimating;
    if (waiting) return;
    const Vec3 aim = *mPendingShot;
    mPendingShot.reset();
    if (mFlyBall || mAnimating || PunishBallsInFlight() > 0) return;
    if (GameLogic::mInstance && GameLogic::mInstance->mGameResult != EGameResult::NotYet) return;
    mFlyBall = Shooter::ShootABall(aim, this);
}

// ShootABall may give back no ball, and then the aim is kept if the Shooter is animating. A later
// shot in the same wait replaces the stored aim.
void GS_Game::Fire(Vec3 world) {
    if (!mFlyBall) mFlyBall = Shooter::ShootABall(world, this);
    // The queue was busy changing colour: the shot leaves as soon as it is ready.
    if (!mFlyBall && Shooter::mInstance && Shooter::mInstance->mAnimating) mPendingShot = world;
}

void GS_Game::ShowKeyLine(bool show) {
    // Hides the line only if the keys have shown it. UpdateKeyInput asks for hiding on many
    // frames, and without this test it would switch off the line of a pointer press that is being
    // aimed.
    if (!show && !mKeyLineShown) return;
    mKeyLineShown = show;
    Shooter::ShowShootingLine(show);
}

void GS_Game::UpdateKeyInput() {
    // The controller's menu button works the menu as the back key does, open or not.
    if (InputMgr::GetButtonDown(kMenuButton)) OnBackKey();
    const int64_t frame = engine::Time::FrameCount();
    // With a panel last seen in frame 100, keys are ignored up to frame 101 and count again from
    // frame 102.
    if (!ClaimsKeys()) mCoveredFrame = frame;
    // A key that closed a panel this frame or the last is not meant for play.
    if (frame <= mCoveredFrame + 1) {
        ShowKeyLine(false);
        return;
    }
    // The item keys press the real buttons. They stand before the PlayTakesShot test, so a ball in
    // flight does not stop them at this point.
    if (InputMgr::GetButtonDown(kSpinButton) && m_SpinItemBtn) m_SpinItemBtn->Press();
    if (InputMgr::GetButtonDown(kLaserButton) && m_LaserItemBtn) m_LaserItemBtn->Press();

    const float turn = InputMgr::GetAxis(kAimAxis);
    const bool shoot = InputMgr::GetButtonDown(kShootButton);
    // A stored shot counts as already taken, so the keys neither aim nor shoot until it has left
    // or been dropped.
    if (!PlayTakesShot() || mPendingShot) {
        ShowKeyLine(false);
        return;
    }
    // Turning or shooting claims the aim, so a first press of the shoot key both claims it and
    // fires below. Clearing mIsMouseDown means that releasing the pointer afterwards fires
    // nothing.
    if (turn != 0 || shoot) {
        // The keys take the aim over from a press still held.
        mIsMouseDown = false;
        mAimByKeys = true;
    }
    if (!mAimByKeys) return;
    const std::optional<Vec3> launch = Shooter::LaunchPoint();
    engine::Camera* cam = engine::Camera::main();
    if (!launch || !cam) return;
    // The turn is scaled by the frame time, so the aim moves at the same pace at different frame
    // rates.
    mKeyAim.Turn(turn, engine::Time::DeltaTime());
    const Vec3 target = mKeyAim.Target(*launch);
    // Shown every frame: the line takes the colour of the ball now ready.
    ShowKeyLine(true);
    // The shooting line works in screen coordinates, as it does for the pointer, while Fire wants
    // the world point. The target is therefore converted here and passed on unconverted below.
    Shooter::UpdateShootingLine(cam->WorldToScreenPoint(target));
    if (shoot) {
        ShowKeyLine(false);
        Fire(target);
    }
}

// The order matters: a stored shot leaves first, then the keys act, then the pointer. A shot made
// by either of the first two sets mFlyBall, and the guard further down then stops the pointer from
// starting another in the same frame.
void GS_Game::UpdateShootingInput() {
    FirePendingShot();
    // The pointer pressed last takes the aim back from the keys.
    if (engine::Input::PointerDown()) {
        mAimByKeys = false;
        ShowKeyLine(false);
    }
    UpdateKeyInput();
    // Whether a press may aim is decided once, as it begins: a press that starts on the interface,
    // under a panel or a curtain, or while play cannot take a shot is no shot, wherever it ends.
    if (engine::Input::PointerDown() && !mIsMouseDown && !PressMayAim()) return;
    if (!mMap || mFlyBall || PunishBallsInFlight() > 0 || mAnimating || H::IsPointerOverUIObject()) return;

    const engine::Vec2 pointer = engine::Input::PointerPosition();
    const Vec3 screenPos{pointer.x, pointer.y, 0};
    // Set when the press begins in this frame, since the line has then been updated already and
    // the held branch need not do it again.
    bool handled = false;
    if (engine::Input::PointerDown() && !mIsMouseDown) {
        mIsMouseDown = true;
        Shooter::ShowShootingLine(true);
        Shooter::UpdateShootingLine(screenPos);
        PluginUtil::TouchFeedBack();
        handled = true;
    }
    // Deliberately not tied to the branch above by an else: a tap whose press and release fall in
    // the same frame runs both and still fires.
    if (engine::Input::PointerUp() && mIsMouseDown) {
        mIsMouseDown = false;
        Shooter::ShowShootingLine(false);
        if (!H::IsPointerOverUIObject())
            if (engine::Camera* cam = engine::Camera::main()) {
                Vec3 world = cam->ScreenToWorldPoint(screenPos);
                // Drops the depth that the projection gives, so the aim lies in the plane z = 0,
                // where the map is placed.
                world.z = 0;
                Fire(world);
            }
        return;
    }
    if (!handled && engine::Input::PointerHeld() && mIsMouseDown) {
        if (H::IsPointerOverUIObject()) {
            mIsMouseDown = false;
            Shooter::ShowShootingLine(false);
        } else {
            Shooter::UpdateShootingLine(screenPos);
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Shot resolution

void GS_Game::OnFlyBallHitBall(engine::GameObject* hitBall, Vec3 hitDir) {
    // Resolves a shot that met the cluster, in an order that later steps rely on: attach the ball,
    // push the cluster, set off an icy bomb, search for a group, then thaw a struck ice ball. The
    // struck object may have no Ball, which is why hit is tested at each use.
    if (!mFlyBall || !hitBall || !mMap) return;
    engine::Ptr<Ball> hit = hitBall->GetComponent<Ball>();

    // A bomb ends the level before anything is attached. The flying ball stays in mFlyBall, which
    // blocks further shots; UseSpinToContinue removes it if the player goes on.
    if (hit && hit->mBallType == EBallType::Bomb) {
        ShowEffect("HitBomb", hit->transform()->position() + kInFront, 1.0f);
        OnGameLose("HitBomb");
        return;
    }

    // Attach where the flying ball stopped.
    const Vec3 flyPos = mFlyBall->transform()->position();
    const EColorType flyColor = FlyBallColor();
    const std::string id = mMap->GetBallIDByPosition(flyPos);
    Ball* created = nullptr;
    int32_t l, p, i;
    if (!id.empty() && !mMap->GetBall(id) && GameMap::ParseBallID(id, l, p, i))
        created = mMap->CreateANewBall(EBallType::Color, flyColor, l, p, i);
    else
        engine::Log::Info("Hit ball:" + hitBall->name());

    BallCenter* center = mMap->GetCenter();
    if (created && center) {
        const Vec3 d = created->transform()->localPosition() - center->transform()->InverseTransformPoint(flyPos);
        StartCoroutine(ShakeBall(created, d));
    }

    // The impact turns the cluster; a thinned cluster is pushed harder and weighs less.
    const int n = mMap->GetBallCount();
    // Worked through: with 25 of 100 balls left, share is 0.25, boost is 0.5 / 0.25 = 2, the force
    // has length 1 and the mass becomes 0.25. With 60 left, boost stays at 1 and the force at 0.5.
    // Without a starting count, share is 1.
    const int N = GameLogic::mInstance ? GameLogic::mInstance->mInitialBallCount : n;
    const float share = N > 0 ? static_cast<float>(n) / static_cast<float>(N) : 1.0f;
    const float boost = share > 0 ? std::max(1.0f, 0.5f / share) : 1.0f;
    Vec3 force = hitDir.Normalized() * 0.5f * boost;
    if (mMap->HasCollisionAlert()) force = force * 0.7f;
    if (engine::Rigidbody* body = CenterBody()) {
        // The floor of 0.1 keeps the mass above zero when few balls or none are left.
        body->SetMass(std::max(0.1f, share));
        body->AddForceAtPosition(force * GameLogic::sLevelData.mRotateSpeedRatio, hitBall->transform()->position());
    }

    // Steps through BallHit1 to BallHit7 and starts over. A combo also resets it, so the next hit
    // begins with BallHit1 again.
    mHitBallSfxIndex += 1;
    SoundMgr::PlaySoundEffect("BallHit" + std::to_string(mHitBallSfxIndex), 0.1f);
    if (mHitBallSfxIndex >= 7) mHitBallSfxIndex = 0;

    // Goes off before the group search, so the search sees the field with the neighbours already
    // frozen. The bomb itself turns into a plain ball of its own colour; it cannot go off twice
    // and may belong to this shot's group.
    if (hit && hit->mBallType == EBallType::IcyBomb) {
        for (const std::string& nid : mMap->GetNeibourBalls(hit->mLayer, hit->mPhase, hit->mIndex))
            if (Ball* nb = mMap->GetBall(nid); nb && nb->mBallType == EBallType::Color) nb->SetIsIce(true);
        ShowEffect("IcyBombExplode", hit->transform()->position() + kInFront, 1.0f);
        hit->SetBallType(EBallType::Color, hit->mColorType);
        SoundMgr::PlaySoundEffect("IcyBomb", 1.0f);
    }

    BallList comboBalls, icyBalls;
    CalculateComboBalls(id, comboBalls, icyBalls);
    // At least three balls are needed. The queue moves at once, but OnNewTurn waits for the
    // animation to finish.
    if (comboBalls.size() > 2) {
        engine::Ptr<GS_Game> self(this);
        StartCoroutine(ComboBalls(std::move(comboBalls), std::move(icyBalls), [self] {
            if (self) self->OnNewTurn();
        }));
        Shooter::PushQueue(1);
        mHitBallSfxIndex = 0;
    } else {
        AdvanceQueue();
        ShowEffect("HitBallNoCombo", flyPos, 1.0f);
        Shooter::ShowShootingLine(false);
        OnNewTurn();
    }

    // Thawed after the search, so for this shot the struck ball still counted as ice. It can join
    // a group as a coloured ball from the next shot on.
    if (hit && hit->mBallType == EBallType::Ice) {
        hit->SetBallType(EBallType::Color, hit->mColorType);
        ShowEffect("IceBreak", hit->transform()->position() + kInFront, 2.0f);
        SoundMgr::PlaySoundEffect("IceBreak", 1.0f);
    }

    DestroyFlyBall();
}

void GS_Game::CalculateComboBalls(const std::string& centerBall, BallList& comboBalls, BallList& icyBalls) const {
    if (!mMap) return;
    // The starting ball is not put in the list here; it gets in when a neighbour of its colour
    // looks back at it. Alone it gives an empty list, with one partner a list of two, with two
    // partners a list of three, which is the first to burst.
    Ball* first = mMap->GetBall(centerBall);
    if (!first) return;

    // Depth first in neighbour order, with an explicit stack so that a large cluster stays off the
    // call stack; the visiting order is that of the plain recursive fill.
    std::unordered_set<const Ball*> inGroup;
    for (const auto& b : comboBalls)
        if (b) inGroup.insert(b.get());
    struct Frame {
        EColorType color;
        std::vector<std::string> neighbours;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({first->mColorType, mMap->GetNeibourBalls(centerBall), 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.neighbours.size()) {
            stack.pop_back();
            continue;
        }
        const std::string& nid = f.neighbours[f.next++];
        Ball* b = mMap->GetBall(nid);
        if (!b) continue;
        const EBallType type = b->mBallType;
        // These types neither join a group nor carry the search further.
        if (type == EBallType::Stone || type == EBallType::Bomb || type == EBallType::IcyBomb) continue;
        // Ice is noted for thawing whatever its colour, and the search does not go on beyond it.
        // The list is used only if the group is large enough to burst.
        if (type == EBallType::Ice) {
            icyBalls.emplace_back(b);
            continue;
        }
        if (b->mColorType != f.color || inGroup.count(b)) continue;
        comboBalls.emplace_back(b);
        inGroup.insert(b);
        // Colour and neighbours are fetched into locals before the push, since growing the stack
        // can move its frames and leave f and nid dangling. Neither may be used after the push.
        const EColorType color = b->mColorType;
        std::vector<std::string> next = mMap->GetNeibourBalls(nid);
        stack.push_back({color, std::move(next), 0});
    }
}

// The lists and the callback are taken by value because the coroutine outlives the call that
// started it. mAnimating holds back shots, and wall touches by settled balls, until the field is
// in order again.
engine::Routine GS_Game::ComboBalls(BallList comboBalls, BallList icyBalls, std::function<void()> actionWhenFinish) {
    mAnimating = true;
    co_await engine::Wait::Seconds(0.1f);
    SoundMgr::PlaySoundEffect("Combo", 0.1f);

    for (const auto& b : comboBalls) {
        // Balls are removed one at a time with waits between them, so each one and the map are
        // tested again after every wait.
        if (b && mMap) {
            ShowEffect("Combo", b->transform()->position() + kInFront, 1.0f);
            mMap->DeleteBall(b.get(), true);
        }
        co_await engine::Wait::Seconds(0.03f);
    }

    for (const auto& b : icyBalls) {
        if (!b) continue;
        b->SetIsIce(false);
        ShowEffect("IceBreak", b->transform()->position() + kInFront, 1.8f);
    }
    if (!icyBalls.empty()) SoundMgr::PlaySoundEffect("IceBreak", 1.0f);

    // Asked after the whole group has been deleted, since that is what cuts other balls off from
    // the cluster. Without a map the list is empty, so the loop below needs no test of its own.
    std::vector<Ball*> unlinked = mMap ? mMap->GetUnlinkedBalls() : std::vector<Ball*>{};
    for (Ball* b : unlinked) mMap->DeleteBall(b, true);

    // Counted after both removals, so the stars, the score bar and the queue colours reflect the
    // field as it now is. UpdateStars has to come before mCurStar is read for the fish.
    const int k = mMap ? mMap->GetComboableBallCount() : 0;
    if (GameLogic::mInstance) GameLogic::mInstance->UpdateStars(k);
    ScoreBar::SetBallCount(k);
    FishMgr::SetFishCount(GameLogic::mInstance ? GameLogic::mInstance->mCurStar : 0);
    Shooter::UpdateQueueColors();

    // Burst and cut-off balls count together: 5 burst and 8 cut off make 13, which is grade 1 and
    // shows Compliment_2.
    const size_t c = unlinked.size() + comboBalls.size();
    int grade = -1;
    if (c >= 20)
        grade = 2;
    else if (c >= 12)
        grade = 1;
    else if (c >= 7)
        grade = 0;

    // Fewer than 7 balls earn no compliment and the turn ends here. The callback runs before
    // mAnimating is cleared, as it does at the end of the longer path, so no shot gets in between.
    if (grade < 0) {
        if (actionWhenFinish) actionWhenFinish();
        mAnimating = false;
        co_await engine::Wait::Frame();
        co_return;
    }

    if (GameLogic::mInstance) GameLogic::mInstance->mComplimentCount[grade] += 1;
    const std::string n = std::to_string(grade + 1);
    SoundMgr::PlaySoundEffect("Compliment" + n, 1.0f);
    // Held in an engine::Ptr because the effect destroys itself after two seconds while this
    // routine waits several times. It is tested again after each wait.
    engine::Ptr<engine::GameObject> effect =
        ShowEffect("Compliment_" + n, CenterPosition() + Vec3{0, 1, -1}, 2.0f, /*screenScaled=*/false);
    // Remembers the effect's own scale, shrinks it to 0.2 and lets it spring back to that scale.
    if (effect) {
        const Vec3 scale = effect->transform()->localScale();
        effect->transform()->SetLocalScale(Vec3::One() * 0.2f);
        engine::Tween::Scale(effect->transform(), scale, 0.3f).SetEase(engine::Ease::OutElastic);
    }
    co_await engine::Wait::Seconds(0.5f);
    // It rises, but no higher than the play area: above lies the upper panel with the level number.
    float room = std::numeric_limits<float>::max();
    if (effect && m_Walls && m_Walls->m_TopWall)
        room = std::max(0.0f, m_Walls->m_TopWall->transform()->position().y - kComplimentTopMargin -
                                  effect->transform()->position().y);
    // The two moves together stay within the room. With 3 units free, lift is 1 and rise is 2;
    // with 0.4 free, lift is 0.4 and rise is 0; with plenty, they are 1 and 4.5.
    const float lift = std::min(1.0f, room), rise = std::min(4.5f, room - lift);
    if (effect) engine::Tween::Move(effect->transform(), {0, lift, 0}, 0.4f).Relative().SetEase(engine::Ease::InBack);
    co_await engine::Wait::Seconds(0.3f);
    if (effect) engine::Tween::Move(effect->transform(), {0, rise, 0}, 0.8f).Relative().SetEase(engine::Ease::Linear);
    // The next turn begins while the compliment is still rising, so the player need not wait for
    // it to vanish.
    if (actionWhenFinish) actionWhenFinish();
    mAnimating = false;
    co_await engine::Wait::Frame();
}

engine::Routine GS_Game::ShakeBall(engine::Ptr<Ball> ball, Vec3 shakeDirInLocalSpcace) {
    if (!ball) co_return;
    const Vec3 dest = ball->transform()->localPosition();
    Vec3 dir = shakeDirInLocalSpcace.Normalized();
    // Without a direction the ball could never swing back and forth: it is in its slot already.
    if (dir.SqrLength() == 0) co_return;
    Vec3 cur = dest;
    // Half the offset, but at least 0.05 so that a small one is still visible. An offset of 0.4
    // gives limits of 0.2, 0.12, 0.072 and so on, on alternating sides of the slot.
    float maxDist = std::max(0.05f, shakeDirInLocalSpcace.Length() * 0.5f);
    const float speed = 4.0f;
    int count = 0;
    while (true) {
        // A ball that bursts or falls meanwhile has left its slot for good.
        if (!ball || ball->mIsFlyBall) co_return;
        // After six turns the ball is put exactly in its slot, because the swing itself stops a
        // little beside it.
        if (count >= 6) {
            ball->transform()->SetLocalPosition(dest);
            co_return;
        }
        cur += dir * speed * engine::Time::DeltaTime();
        if ((cur - dest).Length() >= maxDist) {
            cur = dest + dir * maxDist;
            dir = -dir;
            count += 1;
            maxDist *= 0.6f;
        }
        ball->transform()->SetLocalPosition(cur);
        co_await engine::Wait::Frame();
    }
}

void GS_Game::OnFlyballHitWall(engine::GameObject* hitWall, int count) {
    if (!mFlyBall || !hitWall) return;
    const std::string name = Lower(hitWall->name());
    // Too many touches end the shot just as the bottom wall does, whichever wall was met last.
    // Walls are told apart by words in their object names, in any letter case, so renaming a wall
    // object can stop it from reflecting.
    if (count > kMaxWallTouches || Contains(name, "bottom")) {
        DestroyFlyBall();
        AdvanceQueue();
        OnNewTurn();
    } else if (Contains(name, "top")) {
        mFlyBall->mVelocity.y = -mFlyBall->mVelocity.y;
    } else if (Contains(name, "left") || Contains(name, "right")) {
        mFlyBall->mVelocity.x = -mFlyBall->mVelocity.x;
    }
}

void GS_Game::OnFlyballHitCenter(engine::GameObject* /*center*/, Vec3 /*flyDir*/) {
    if (!mFlyBall) return;
    const int stars = GameLogic::mInstance ? GameLogic::mInstance->mCurStar : 0;
    // With at least one star the center can be broken. Three stars win at once; with one or two
    // the tip may step in, and if it need not be shown the level is won as well.
    if (stars > 0) {
        DestroyFlyBall();
        if (stars == 3 || !TipOf3Stars::ShouldShow()) {
            SoundMgr::PlaySoundEffect("CenterBreak", 0.5f);
            OnGameWin();
        } else {
            // Play goes on so that the third star can still be earned; closing the tip only advances the queue.
            engine::Ptr<GS_Game> self(this);
            TipOf3Stars::Show([self] {
                if (self) self->AdvanceQueue();
            });
        }
        return;
    }
    // Without a star the ball just settles near the center if its slot is free. No group is
    // searched, and the shot passes as a miss.
    if (mMap) {
        const std::string id = mMap->GetBallIDByPosition(mFlyBall->transform()->position());
        int32_t l, p, i;
        if (!id.empty() && !mMap->GetBall(id) && GameMap::ParseBallID(id, l, p, i))
            mMap->CreateANewBall(EBallType::Color, FlyBallColor(), l, p, i);
    }
    DestroyFlyBall();
    AdvanceQueue();
    OnNewTurn();
}

// ------------------------------------------------------------------------------------------------
// Events

void GS_Game::OnBallHitWall(const EventParam& param) {
    // The pointer form of any_cast gives null for a parameter of another type instead of throwing,
    // so such an event is ignored.
    Ball* const* pball = std::any_cast<Ball*>(&param);
    Ball* ball = pball ? *pball : nullptr;
    if (!ball || !ball->IsAlive() || !mMap) return;

    // A new ball at a wall was placed there by a shot that met the wall; one in the launcher zone was
    // placed by a shot that met the cluster right at the launcher, which has grown onto it.
    const float radius = 0.5f * GameMap::BallDiameter() * UIAdapter::ScaleRatio();
    const bool onLauncher = m_Walls && m_Walls->InLauncherZone(ball->transform()->position(), radius);
    if (ball->mLiveTime < kNewBallGraceTime && !onLauncher) {
        // Only a member of this field is taken out; its slot may hold nothing else.
        if (mMap->GetBall(ball->mLayer, ball->mPhase, ball->mIndex) == ball) mMap->DeleteBall(ball, true);
        return;
    }
    // While a combo or a spin runs, a settled ball touching a wall does not lose the level.
    if (mAnimating) return;

    const Vec3 pos = ball->transform()->position();
    if (engine::GameObject* effect = ShowEffect("HitWall", pos + kInFront, 4.0f)) {
        // The effect is turned by the side on which the ball lies from the center: an offset of
        // {3, 1} gives 180 degrees, {-3, 1} none, {1, 3} gives -80 and {1, -3} gives 80.
        const Vec3 v = pos - CenterPosition();
        float turn = 0;
        if (std::fabs(v.x) > std::fabs(v.y))
            turn = v.x > 0 ? 180.0f : 0.0f;
        else
            turn = v.y > 0 ? -80.0f : 80.0f;
        if (turn != 0) effect->transform()->Rotate({0, 0, turn});
    }
    OnGameLose("HitWall");
}

void GS_Game::OnAddStar(const EventParam& /*param*/) {}

void GS_Game::OnBallWillCollideEvent(const EventParam& /*param*/) {
    // The tip is offered only to a player who has a spin item to use.
    if (ItemMgr::mInstance && ItemMgr::mInstance->GetItemCnt(ItemMgr::SpinItemID) > 0 && m_UseSpinTip)
        m_UseSpinTip->Show();
}

// ------------------------------------------------------------------------------------------------
// Win, loss and continue

void GS_Game::OnGameLose(const std::string& reason) {
    GameLogic* logic = GameLogic::mInstance;
    // The first result stands: a second wall touch, or a loss reported after a win, changes
    // nothing and schedules no second switch of state.
    if (!logic || logic->mGameResult != EGameResult::NotYet) return;
    logic->mGameResult = EGameResult::Lose;
    mGameLoseReason = reason;
    if (engine::Rigidbody* body = CenterBody()) body->SetFreezeRotation(true);
    SoundMgr::PlaySoundEffect("Lose", 1.0f);
    SoundMgr::StopMusic(true);
    Invoke("ChangeToResultState", [this] { ChangeToResultState(); }, kLoseDelay);
}

void GS_Game::OnGameWin() {
    GameLogic* logic = GameLogic::mInstance;
    if (!logic || logic->mGameResult != EGameResult::NotYet) return;
    logic->mGameResult = EGameResult::Win;

    // Debug mode still plays the win through but leaves stars, awards, scores and the save
    // untouched.
    if (!DebugMode::IsDebugMode) {
        const int level = GameLogic::sLevelID;
        // Read before the stars are stored, since the award below depends on the earlier best. A
        // poorer replay does not lower the stored value.
        const int prev = GlobalData::GetLevelStars(level);
        GlobalData::SetLevelStars(level, std::max(prev, logic->mCurStar));
        // True only when this level had not been passed before. It has to be tested before the
        // next statement raises sCurPassedLevel.
        if (GlobalData::sCurPassedLevel < GlobalData::sCurLevel)
            TaskMgr::OnEvent("LevelFinish", std::to_string(GlobalData::sCurLevel));
        GlobalData::sCurPassedLevel = std::max<int>(GlobalData::sCurLevel, GlobalData::sCurPassedLevel);

        logic->mAwardItemID = 0;
        // Given for reaching three stars for the first time on a level above 5. Range draws item 1
        // or 2; levels 6 to 10 give two of it, later ones give one. An id of 0 means no award.
        if (prev <= 2 && logic->mCurStar == 3 && level > 5) {
            logic->mAwardItemID = static_cast<uint16_t>(engine::Random::Range(1, 3));
            logic->mAwardItemCount = level <= 10 ? 2 : 1;
            if (ItemMgr::mInstance) ItemMgr::mInstance->AddItem(logic->mAwardItemID, logic->mAwardItemCount);
            UmengMgr::Bonus(ItemMgr::GetItemNameForAnalyze(logic->mAwardItemID), logic->mAwardItemCount, 0, 1);
        }

        const auto& cc = logic->mComplimentCount;
        // The compliment counts go in from the highest grade to the lowest: cc[2] counts the
        // combos of 20 balls or more.
        logic->mCurLevelScore = GlobalData::CalculateLevelScore(logic->mCurStar, cc[2], cc[1], cc[0]);
        const bool newHigh = GlobalData::UpdateLevelScore(level, logic->mCurStar, cc[2], cc[1], cc[0]);
        if (newHigh) GameCenterMgr::ReportScore(GlobalData::TotalScore(), GameCenterMgr::RankName);
        engine::Log::Info("LevelScore:" + std::to_string(GlobalData::GetLevelScore(level)) +
                          " | newHighScore=" + (newHigh ? "True" : "False"));
        GlobalData::Save();
    }

    if (engine::Rigidbody* body = CenterBody()) body->SetFreezeRotation(true);
    if (mMap) {
        mMap->DeleteAllBalls(true);
        // The center is hidden rather than destroyed, so its position remains available for the
        // effect.
        if (BallCenter* center = mMap->GetCenter()) {
            if (auto* sprite = center->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
            ShowEffect("CenterBreak", center->transform()->position(), 2.0f);
        }
    }
    SoundMgr::PlaySoundEffect("Win", 1.0f);
    Invoke("ChangeToResultState", [this] { ChangeToResultState(); }, kWinDelay);
}

void GS_Game::ChangeToResultState() {
    if (GameLogic::mInstance) GameLogic::mInstance->ChangeState("Result", mGameLoseReason);
}

void GS_Game::UseSpinToContinue() {
    // A ball can still be held here after a bomb hit. It has to go, or PlayTakesShot would refuse
    // further shots.
    if (mFlyBall) {
        DestroyFlyBall();
        Shooter::FillQueue();
    }
    // Back to NotYet, without which shots would stay blocked and a new win or loss would be
    // ignored.
    if (GameLogic::mInstance) GameLogic::mInstance->mGameResult = EGameResult::NotYet;
    // Cleared so that a win after the continue does not hand the old reason for losing to the
    // result state.
    mGameLoseReason.clear();
    // The loss froze the rotation, so it has to be released before the spin item is used.
    if (engine::Rigidbody* body = CenterBody()) body->SetFreezeRotation(false);
    // Using the spin item spins the cluster.
    if (ItemMgr::mInstance) ItemMgr::mInstance->UseItem(ItemMgr::SpinItemID);
}

// The balls to lose are picked before the spin starts and kept as engine::Ptr, since they are
// removed many frames later and some may have gone by then. mAnimating is set at once, so no shot
// slips in first.
void GS_Game::SpinWheel() {
    mAnimating = true;
    BallList losing;
    if (mMap)
        for (Ball* b : mMap->FindSpinLosingBalls()) losing.emplace_back(b);
    StartCoroutine(SpinWheelProcess(std::move(losing)));
}

engine::Routine GS_Game::SpinWheelProcess(BallList losingBallList) {
    ShowEffect("Spin", CenterPosition() + Vec3{0, 0, -0.1f}, 5.0f);
    SoundMgr::PlaySoundEffect("UseSpinItem", 1.0f);

    // Looks the body up again each time, because the field may go away while the routine waits.
    auto setSpin = [this](float w) {
        if (engine::Rigidbody* body = CenterBody()) body->SetAngularVelocityRadians(w);
    };
    // Grows by 7 percent a frame from 1, so it takes 53 frames to reach 35, and the chosen balls
    // fly off at top speed. The pace follows frames, not seconds.
    float w = 1.0f;
    do {
        w *= 1.07f;
        setSpin(w);
        co_await engine::Wait::Frame();
    } while (w < 35.0f);

    for (const auto& b : losingBallList)
        if (b && mMap) mMap->DeleteBall(b.get(), true);

    // Slows by 1 percent a frame down to 2, about 290 frames, then by 10 percent a frame, about 30
    // more. Multiplying would not reach zero, so the loop ends at 0.1 and the speed is then set to
    // zero.
    while (w > 0.1f) {
        w *= w >= 2.0f ? 0.99f : 0.9f;
        setSpin(w);
        co_await engine::Wait::Frame();
    }
    setSpin(0.0f);
    co_await engine::Wait::Frame();
    mAnimating = false;
}

// ------------------------------------------------------------------------------------------------
// Buttons

void GS_Game::OnReturnBtn() {
    // The flag is set before the load, so it is in place when the menu scene starts.
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [] {
        MenuMgr::sJumpToLevelPageAtStartup = true;
        engine::SceneManager::LoadScene("Menu");
    });
}

// Both outcomes are merely logged at this point; nothing in the level waits for the purchase.
void GS_Game::OnShopBtn() {
    ShopMgr::Show([] { engine::Log::Info("Buy Success"); }, [] { engine::Log::Info("Buy Failed"); });
}

void GS_Game::OnShareBtn() { engine::OpenUrl::Open(StaticData::VersionInfo::CurChannelInfo().mShareUrl); }

}  // namespace game
