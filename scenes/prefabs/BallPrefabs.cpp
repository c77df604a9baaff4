#include "scenes/prefabs/BallPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/Ball.h"
#include "game/field/BallCenter.h"
#include "game/field/FieldPhysics.h"
#include "game/field/FrameAnim.h"

namespace scenes {

namespace {

// Ball textures are 40 px at 100 px per unit; the centre covers the middle lattice point and its six
// neighbours, 1.5 ball diameters around.
constexpr float kDefaultBallDiameter = 0.4f;
constexpr float kCenterRadiusInBalls = 1.5f;
// How the cluster answers an impact. The push of a landing ball is fixed by the rules and lasts one
// physics step; the cluster's weight sits mostly in the heavy centre, so it turns far more easily than
// a disc of balls would: a glancing hit on the edge of a small cluster turns it by tens of degrees,
// and the drag brings it to rest within about two seconds.
constexpr float kCenterAngularDrag = 2.0f;
constexpr float kCenterInertiaScale = 0.006f;
// Until the first impact sets the body's mass from the ball count, the opening push turns the
// cluster by about a third of a revolution.
constexpr float kCenterStartMass = 2.0f;
// The overlay sits just in front of its ball.
constexpr float kOverlayDepth = -0.001f;

float BallDiameterOf(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite ? sprite->size().x : kDefaultBallDiameter;
}

}  // namespace

engine::GameObject* MakeBallPrefab() {
    auto* obj = engine::GameObject::Create("Ball");
    auto sprite = game::Ball::GetBallSprite(game::EColorType::Red);
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(sprite);

    auto* mask = engine::GameObject::Create("Mask", obj->transform());
    mask->transform()->SetLocalPosition({0, 0, kOverlayDepth});
    auto* maskRenderer = mask->AddComponent<engine::SpriteRenderer>();
    maskRenderer->SetSortingOrder(1);
    auto* anim = mask->AddComponent<game::FrameAnim>();
    anim->SetEnabled(false);
    mask->SetActive(false);

    auto* ball = obj->AddComponent<game::Ball>();
    ball->m_MaskLayer = maskRenderer;
    ball->m_MaskLayerFramAnim = anim;
    ball->mSprRenderer = sr;

    game::FieldPhysics::AddBallBody(obj, BallDiameterOf(sprite) * 0.5f);
    return obj;
}

engine::GameObject* MakeCenterPrefab() {
    auto* obj = engine::GameObject::Create("BallCenter");
    obj->AddComponent<game::BallCenter>();
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::Resources::Load<engine::Sprite>("Center/Center"));
    const float d = BallDiameterOf(game::Ball::GetBallSprite(game::EColorType::Rand));
    game::FieldPhysics::AddCenterBody(obj, d * kCenterRadiusInBalls, kCenterAngularDrag, kCenterInertiaScale);
    game::FieldPhysics::SetBodyMass(obj, kCenterStartMass);
    return obj;
}

void RegisterBallPrefabs() {
    engine::Resources::RegisterPrefab("BallPrefabs/Ball", &MakeBallPrefab);
    engine::Resources::RegisterPrefab("BallPrefabs/Center", &MakeCenterPrefab);
}

}  // namespace scenes
