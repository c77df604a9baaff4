/*
 * Builds the object tree that Shooter works on: launcher graphic, laser decoration, tray, queue
 * slots and aiming line, all placed in world space around the layout's launch point. Slot 0 sits
 * at the launch point and the others line up in the tray. The Shooter component is attached at the
 * end and given the parts it drives.
 */
#include "game/shooting/ShooterBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/shooting/LaserGlow.h"
#include "game/shooting/Shooter.h"

namespace game {

namespace {

using engine::Vec3;

// Depths relative to the launch point: the queued balls in front, their backdrops behind.
constexpr float kLauncherDepth = 0.02f;
constexpr float kLaserDepth = 0.03f;
constexpr float kTrayDepth = 0.03f;
constexpr float kBackdropDepth = 0.02f;
// Build divides by this to get the tray's scale, so it has to match the image.
constexpr float kTrayImageWidth = 3.2f;  // "Shooter/QueueTray" in world units at scale 1
constexpr float kTrayHeightScale = 0.62f;
constexpr float kTrayMargin = 0.3f;

engine::GameObject* SpriteObject(const std::string& name, const char* art, engine::Transform* parent, Vec3 pos) {
    auto* obj = engine::GameObject::Create(name, parent);
    // Set after parenting and in world space, so callers pass world points and not offsets from
    // the parent.
    obj->transform()->SetPosition(pos);
    auto* sr = obj->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::Resources::Load<engine::Sprite>(art));
    return obj;
}

}  // namespace

Shooter* ShooterBuilder::Build(engine::Transform* parent, const ShooterLayout& layout) {
    auto* root = engine::GameObject::Create("Shooter", parent);
    root->transform()->SetPosition(layout.launchPoint);
    engine::Transform* rt = root->transform();
    const Vec3 launch = layout.launchPoint;

    // The launcher must stay the first child: the shooter turns its first child with the aim.
    SpriteObject("Launcher", "Shooter/Launcher", rt, launch + Vec3{0, 0, kLauncherDepth});

    auto* laser = SpriteObject("LaserOn", "Shooter/LaserOn", rt, launch + Vec3{0, 0, kLaserDepth});
    laser->AddComponent<LaserGlow>();

    // At least one slot is made, because Shooter fires from slot 0 and returns no ball without it.
    const int slots = std::max(1, layout.slotCount);
    const int waiting = slots - 1;
    if (waiting > 0) {
        // The span runs between the centres of the first and last waiting slots. With 5 slots
        // spaced 0.6 apart it is 1.8, the tray's centre lies 0.9 past the first, and its scale is
        // (1.8 + 0.6) / 3.2 = 0.75.
        const float span = layout.traySpacing * static_cast<float>(waiting - 1);
        const Vec3 trayCentre = layout.firstTraySlot + Vec3{span * 0.5f, 0, kTrayDepth};
        auto* tray = SpriteObject("QueueTray", "Shooter/QueueTray", rt, trayCentre);
        tray->transform()->SetLocalScale({(span + kTrayMargin * 2) / kTrayImageWidth, kTrayHeightScale, 1});
    }

    std::vector<engine::Ptr<engine::GameObject>> slotObjects;
    for (int i = 0; i < slots; ++i) {
        Vec3 pos = launch;
        float scale = 1;
        if (i > 0) {
            pos = layout.firstTraySlot + Vec3{layout.traySpacing * static_cast<float>(i - 1), 0, 0};
            // Slots shrink along the tray: with a scale of 0.8 and a step of 0.1 they get 0.8,
            // 0.7, 0.6. The floor keeps a long queue from reaching zero or a mirrored, negative
            // scale.
            scale = std::max(0.1f, layout.trayScale - layout.trayScaleStep * static_cast<float>(i - 1));
            auto* backdrop = SpriteObject("QueueSlotBack_" + std::to_string(i), "Shooter/QueueSlot", rt,
                                          pos + Vec3{0, 0, kBackdropDepth});
            backdrop->transform()->SetLocalScale({scale, scale, 1});
        }
        auto* slot = engine::GameObject::Create("QueueSlot_" + std::to_string(i), rt);
        slot->transform()->SetPosition(pos);
        // Shooter::Start records this position and scale as the slot's rest pose, to which its
        // animations return.
        slot->transform()->SetLocalScale({scale, scale, 1});
        slot->AddComponent<engine::SpriteRenderer>();
        slotObjects.push_back(slot);
    }

    auto* temp = engine::GameObject::Create("TempBall", rt);
    temp->transform()->SetPosition(launch);
    temp->AddComponent<engine::SpriteRenderer>();

    auto* lineObj = engine::GameObject::Create("ShootingLine", rt);
    auto* line = lineObj->AddComponent<engine::LineRenderer>();
    // UpdateShootingLine passes world points, which would be shifted by the parent's position
    // otherwise.
    line->SetUseWorldSpace(true);
    line->SetWidth(layout.lineWidth, layout.lineWidth);
    line->SetTexture(engine::Resources::Load<engine::Texture>("Shooter/AimLine"));
    // As a child of the line object, the dot is shown and hidden together with the line.
    auto* dot = SpriteObject("AimDot", "Shooter/AimDot", lineObj->transform(), launch);
    lineObj->SetActive(false);

    // Added last, so that its start finds every part in place.
    auto* shooter = root->AddComponent<Shooter>();
    // Shooter::Start reads the slots to record their poses, so these fields must be set before it
    // runs.
    shooter->m_ShootingQueue = std::move(slotObjects);
    shooter->m_TempBall = temp;
    shooter->m_LaserOnEffect = laser;
    shooter->m_ShootingLine = line;
    shooter->m_AimDot = dot;
    return shooter;
}

}  // namespace game
