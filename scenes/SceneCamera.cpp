/*
 * Builds the tagged main camera, pulled back along z and sized so the reference height fills the
 * view.
 */
#include "scenes/SceneCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

engine::Camera* SceneCamera::Create() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, kCameraZ});
    auto* cam = go->AddComponent<engine::Camera>();
    // Half the visible height in units: 960 / 100 / 2 = 4.8.
    cam->SetOrthographicSize(engine::Screen::kReferenceHeight / 200.0f);
    return cam;
}
