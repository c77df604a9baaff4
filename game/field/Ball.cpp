/*
 * Gives a ball its look from its kind and colour, animates that look, and reports wall hits.
 * SetBallType is the centre of it: it resets what the previous kind left behind, then sets the
 * main sprite, the mask or the frame player, and Update carries on the ice fade and the icy bomb's
 * turning from there. Sprites are loaded on first use into static caches shared by all balls. Live
 * balls also register themselves in a list, from which a single overlay draws the selection boxes.
 */
#include "game/field/Ball.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/ColorSymbols.h"
#include "game/field/FrameAnim.h"
#include "game/flow/EventMgr.h"
#include "game/ui/EffectCreator.h"

namespace game {

namespace {

// Every live ball, for the editor's selection boxes drawn after the scene.
std::vector<Ball*>& LiveBalls() {
    static std::vector<Ball*> balls;
    return balls;
}

std::shared_ptr<engine::Sprite> LoadBallSprite(std::string_view name) {
    return engine::Resources::Load<engine::Sprite>("Balls/" + std::string(name));
}

// Drawn over the world, under the UI canvas.
constexpr int kSelectionOverlayOrder = 50;

}  // namespace

// The first ball registers the overlay for the whole program; later ones only join the list it
// walks.
Ball::Ball() {
    static bool overlayAdded = false;
    if (!overlayAdded) {
        overlayAdded = true;
        engine::RenderSystem::AddOverlay(kSelectionOverlayOrder, &Ball::DrawSelectionBoxes);
    }
    LiveBalls().push_back(this);
}

// The list holds raw pointers, so a ball must leave it here or the overlay would read a dead
// object.
Ball::~Ball() {
    auto& balls = LiveBalls();
    balls.erase(std::remove(balls.begin(), balls.end(), this), balls.end());
}

engine::SpriteRenderer* Ball::SpriteRendererOf() {
    if (!mSprRenderer) mSprRenderer = GetComponent<engine::SpriteRenderer>();
    return mSprRenderer.get();
}

// Selection, the fly flag and the live time are left as they were.
void Ball::Init(EBallType ballType, EColorType colorType, int32_t layer, int32_t phase, int32_t index) {
    SetBallType(ballType, colorType);
    mLayer = layer;
    mPhase = phase;
    mIndex = index;
}

void Ball::SetMaskAlpha(float alpha) {
    if (!m_MaskLayer) return;
    engine::Color c = m_MaskLayer->color();
    c.a = alpha;
    m_MaskLayer->SetColor(c);
}

void Ball::SetBallType(EBallType ballType, EColorType colorType) {
    engine::SpriteRenderer* sr = SpriteRendererOf();
    mBallType = ballType;
    mColorType = colorType;
    // Only the Spliting and Changing cases switch the player on again; left running, it would go
    // on animating the mask of another kind.
    if (m_MaskLayerFramAnim) m_MaskLayerFramAnim->SetEnabled(false);
    // Undoes the transparent tint of Spliting and Changing, without which a ball turned back into
    // a plain one would stay invisible.
    if (sr) sr->SetColor(engine::Color::White());

    auto setMain = [&](std::shared_ptr<engine::Sprite> sprite) {
        if (sr) sr->SetSprite(std::move(sprite));
    };
    auto showMask = [&](bool show) {
        if (m_MaskLayer) m_MaskLayer->gameObject()->SetActive(show);
    };

    switch (ballType) {
        case EBallType::Color:
            setMain(GetBallSprite(colorType));
            showMask(false);
            break;
        case EBallType::Ice:
            setMain(GetBallSprite(colorType));
            showMask(true);
            if (m_MaskLayer) m_MaskLayer->SetSprite(IceSprite());
            // The ice starts almost clear, and Update fades it in from here.
            SetMaskAlpha(0.1f);
            break;
        case EBallType::Stone:
            setMain(StoneSprite());
            showMask(false);
            break;
        case EBallType::Bomb:
            setMain(BombSprite());
            showMask(false);
            break;
        case EBallType::IcyBomb:
            setMain(GetBallSprite(colorType));
            showMask(true);
            if (m_MaskLayer) m_MaskLayer->SetSprite(IcyBombSprite());
            break;
        // The main sprite is made transparent because the frame player shows the whole look;
        // SetupFrames also activates its object, so showMask is not needed.
        case EBallType::Spliting:
            if (sr) sr->SetColor({1, 1, 1, 0});
            SetupFrames("Split_", kSplitFrameCount, static_cast<int>(EAnimEndAction::PingPong));
            break;
        case EBallType::Changing:
            if (sr) sr->SetColor({1, 1, 1, 0});
            SetupFrames("Changing_", kChangingFrameCount, static_cast<int>(EAnimEndAction::Loop));
            break;
    }
    // Update turns the mask of an icy bomb; this clears the angle for the next kind.
    if (m_MaskLayer) m_MaskLayer->transform()->SetLocalRotation(engine::Quat{});
}

// Fills the overlay's player with frames 0 to count - 1 for the ball's present colour, so
// mColorType must be set before the call.
void Ball::SetupFrames(const char* prefix, int count, int endAction) {
    FrameAnim* anim = m_MaskLayerFramAnim.get();
    if (!anim) return;
    anim->mFrameTime = 0.1f;
    anim->mEndActionType = static_cast<EAnimEndAction>(endAction);
    anim->mIsPong = false;  // the rebuilt sequence starts forwards
    // Every place exists from the start, so a frame that fails to load leaves a null at its own
    // index and the others keep their positions.
    anim->mFrames.assign(count, nullptr);
    const std::string colorName(ColorTypeName(mColorType));
    for (int n = 0; n < count; ++n) {
        std::string frameName = ColorSymbols::LookName(prefix + colorName + "_" + std::to_string(n));
        auto it = sSplitFramesDic.find(frameName);
        // Keyed by the final name, after LookName. A failed load is not stored, so the next setup
        // tries it again.
        if (it == sSplitFramesDic.end()) {
            auto sprite = LoadBallSprite(frameName);
            if (!sprite) {
                engine::Log::Error("Ball:Failed to load frame texture Balls/" + frameName);
                continue;
            }
            it = sSplitFramesDic.emplace(frameName, std::move(sprite)).first;
        }
        anim->mFrames[n] = it->second;
    }
    anim->gameObject()->SetActive(true);
    anim->SetEnabled(true);
}

// Leaves the kind, mask and frames alone, so unlike SetBallType it does not restart the ice fade.
void Ball::SetBallColor(EColorType colorType) {
    mColorType = colorType;
    if (auto* sr = SpriteRendererOf()) sr->SetSprite(GetBallSprite(colorType));
}

std::shared_ptr<engine::Sprite> Ball::GetBallSprite(EColorType colorType) {
    // The flag is set even if some loads fail, so a missing colour stays null until
    // ResetSpriteCaches. The single sprites below are tested for null instead and are retried on
    // each call.
    if (!sBallColorSpritesLoaded) {
        sBallColorSpritesLoaded = true;
        for (int v = 0; v < kColorTypeCount; ++v)
            sBallColorSprites[v] = LoadBallSprite(ColorSymbols::LookName(ColorTypeName(static_cast<EColorType>(v))));
    }
    auto v = static_cast<int32_t>(colorType);
    return (v >= 0 && v < kColorTypeCount) ? sBallColorSprites[v] : nullptr;
}

std::shared_ptr<engine::Sprite> Ball::StoneSprite() {
    if (!sStoneSprite) sStoneSprite = LoadBallSprite("Stone");
    return sStoneSprite;
}
std::shared_ptr<engine::Sprite> Ball::IceSprite() {
    if (!sIceSprite) sIceSprite = LoadBallSprite("Ice");
    return sIceSprite;
}
std::shared_ptr<engine::Sprite> Ball::BombSprite() {
    if (!sBombSprite) sBombSprite = LoadBallSprite("Bomb");
    return sBombSprite;
}
std::shared_ptr<engine::Sprite> Ball::IcyBombSprite() {
    if (!sIcyBombSprite) sIcyBombSprite = LoadBallSprite("IcyBomb");
    return sIcyBombSprite;
}

// Live balls are not restyled here; they pick up new sprites when their kind or colour is next
// set.
void Ball::ResetSpriteCaches() {
    sBallColorSprites = {};
    sBallColorSpritesLoaded = false;
    sStoneSprite = sIceSprite = sBombSprite = sIcyBombSprite = nullptr;
    sSplitFramesDic.clear();
}

engine::Color Ball::GetBallColor(EColorType colorType) {
    if (!sBallTypeColorBuilt) {
        sBallTypeColorBuilt = true;
        // Indexed by the EColorType value, so the rows must stay in the order of the enum. Bytes
        // are scaled to 0..1: 99 becomes about 0.39.
        constexpr uint8_t kRgb[kColorTypeCount][3] = {
            {0, 0, 0},     {99, 208, 72},  {255, 67, 89},  {121, 72, 241}, {239, 236, 78},  {26, 56, 191},
            {59, 148, 235}, {119, 81, 85}, {240, 134, 51}, {242, 193, 192}, {255, 255, 255},
        };
        for (int i = 0; i < kColorTypeCount; ++i)
            mBallTypeColor[i] = {kRgb[i][0] / 255.0f, kRgb[i][1] / 255.0f, kRgb[i][2] / 255.0f, 1.0f};
    }
    auto v = static_cast<int32_t>(colorType);
    return (v >= 0 && v < kColorTypeCount) ? mBallTypeColor[v] : engine::Color::Black();
}

// Acts only on a real change, so repeated calls with true do not restart the fade. The earlier
// kind is not remembered: a Stone that is iced and then thawed ends up as a Color ball.
void Ball::SetIsIce(bool ice) {
    if (ice) {
        if (mBallType != EBallType::Ice) {
            SetBallType(EBallType::Ice, mColorType);
            SetMaskAlpha(0.1f);
        }
    } else if (mBallType == EBallType::Ice) {
        SetBallType(EBallType::Color, mColorType);
    }
}

void Ball::Update() {
    const float dt = engine::Time::DeltaTime();
    if (mLiveTime < kMaxLiveTime) mLiveTime += dt;
    if (!m_MaskLayer) return;
    if (mBallType == EBallType::Ice) {
        float alpha = m_MaskLayer->color().a;
        // Opacity grows by 2 per second from 0.1: the editor's limit of 0.7 is reached after about
        // 0.3 s, keeping the ball's colour visible, and full opacity in the game after about 0.45
        // s, where the test for 1 ends the fade.
        if (alpha < 1.0f) SetMaskAlpha(std::min(sInEditorMode ? 0.7f : 9.0f, alpha + 2.0f * dt));
    } else if (mBallType == EBallType::IcyBomb) {
        m_MaskLayer->transform()->Rotate({0, 0, dt * 20.0f});
    }
}

// The marker is created on the first show, then hidden and reused. If creation fails, the next
// show tries again.
void Ball::ShowCollisionAlert(bool show) {
    if (!show) {
        if (mCollisionAlert) mCollisionAlert->SetActive(false);
        return;
    }
    if (!mCollisionAlert) {
        engine::GameObject* marker = EffectCreator::CreateEffect("BallCollisionAlert");
        if (marker) EffectCreator::ScaleEffectAccordingToScreenRatio(marker);
        mCollisionAlert = marker;
    }
    if (!mCollisionAlert) return;
    engine::Transform* t = mCollisionAlert->transform();
    // Read before the reparenting and written back after it, so the marker keeps the local scale
    // it was given at creation, whatever SetParent does to it.
    const engine::Vec3 scale = t->localScale();
    t->SetParent(transform());
    t->SetLocalScale(scale);
    t->SetLocalPosition({0, 0, -0.01f});
    mCollisionAlert->SetActive(true);
}

// The marker is a child of the ball, so an inactive ball reports no alert even if its marker was
// left on.
bool Ball::IsCollisionAlert() const { return mCollisionAlert && mCollisionAlert->activeInHierarchy(); }

// Only resting balls count: one that is thrown or falling may hit a wall without raising the
// event.
void Ball::OnCollisionEnter(const engine::Collision& collision) {
    if (mIsFlyBall) return;
    engine::GameObject* other = collision.gameObject.get();
    if (!other || other->layer() != engine::Layers::NameToLayer("Wall")) return;
    engine::Log::Info("BallHitWall");
    EventMgr::FireEvent("BallHitWall", this);
}

void Ball::DrawSelectionBoxes(engine::RenderDevice& device) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float w = static_cast<float>(device.width()), h = static_cast<float>(device.height());
    for (Ball* ball : LiveBalls()) {
        if (!ball->mSelected || !ball->gameObject() || !ball->gameObject()->activeInHierarchy()) continue;
        // Uses the cached pointer without a lookup, so a ball is skipped until SetBallType or
        // SetBallColor has filled it.
        engine::SpriteRenderer* sr = ball->mSprRenderer.get();
        if (!sr) continue;
        if (!ball->mDrawBoxMat) {
            // Unlit colour lines over everything: blend src alpha / zero, no culling, no depth.
            auto mat = std::make_shared<engine::Material>("Hidden/Internal-Colored");
            mat->SetFloat("_SrcBlend", 4);
            mat->SetFloat("_DstBlend", 0);
            mat->SetFloat("_Cull", 0);
            mat->SetFloat("_ZWrite", 0);
            mat->SetFloat("_ZTest", 8);
            ball->mDrawBoxMat = std::move(mat);
        }
        // The two extreme corners of the bounds are enough, since the box is drawn upright on the
        // screen.
        engine::Bounds b = sr->bounds();
        engine::Vec3 mn = cam->WorldToViewportPoint(b.min());
        engine::Vec3 mx = cam->WorldToViewportPoint(b.max());
        const engine::Color c = ball->mDrawBoxMat->GetColor("_Color", engine::Color::White());
        // Viewport y grows upwards and pixel y downwards, hence 1 - y: on an 800 x 600 device,
        // (0.25, 0.75) becomes pixel (200, 150). The points go round the box, so each line joins
        // neighbours.
        engine::Vec2 p0{mn.x * w, (1 - mn.y) * h}, p1{mx.x * w, (1 - mn.y) * h};
        engine::Vec2 p2{mx.x * w, (1 - mx.y) * h}, p3{mn.x * w, (1 - mx.y) * h};
        device.DrawLine(p0, p1, c);
        device.DrawLine(p1, p2, c);
        device.DrawLine(p2, p3, c);
        device.DrawLine(p3, p0, c);
    }
}

}  // namespace game
