#pragma once

namespace engine {
class Camera;
}

// The main camera every scene looks through: orthographic, showing the 640×960 reference screen at
// 100 pixels a unit, ten units in front of the z = 0 plane.
class SceneCamera {
public:
    static constexpr float kCameraZ = -10.0f;
    static engine::Camera* Create();
};
