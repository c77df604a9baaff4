/*
 * Checks the camera's conversions between screen, viewport, device and world space, and which
 * camera counts as the main one. The expected numbers come from a view 9.6 units high whose width
 * follows the shape of the screen. Screen and viewport points start at the bottom left and carry
 * the distance from the camera in z, while device points count down from the top.
 */
#include <cmath>

#include "RenderFixture.h"

using namespace engine;

namespace {

// One point given in both spaces. In the quarter case x = 160 of 640 is 0.25, and (0.25 - 0.5) *
// 6.4 puts it 1.6 left of the camera; z is the camera's -10 plus the distance 4, so -6.
struct ScreenCase {
    const char* name;
    int w, h;
    Vec3 camPos;
    Vec3 screen;       // pixels, origin bottom-left
    Vec3 world;        // expected
};

// 2:3 is the reference shape (6.4 × 9.6 units); 9:16 keeps the height and narrows the width to 5.4 units.
const ScreenCase kCases[] = {
    {"2:3 lower-left", 640, 960, {0, 0, -10}, {0, 0, 10}, {-3.2f, -4.8f, 0}},
    {"2:3 upper-right", 640, 960, {0, 0, -10}, {640, 960, 10}, {3.2f, 4.8f, 0}},
    {"2:3 centre", 640, 960, {0, 0, -10}, {320, 480, 10}, {0, 0, 0}},
    {"2:3 quarter, moved camera", 640, 960, {1, -2, -10}, {160, 720, 4}, {1 - 1.6f, -2 + 2.4f, -6}},
    {"9:16 lower-left", 540, 960, {0, 0, -10}, {0, 0, 10}, {-2.7f, -4.8f, 0}},
    {"9:16 upper-right", 540, 960, {0, 0, -10}, {540, 960, 10}, {2.7f, 4.8f, 0}},
    {"9:16 big screen", 1080, 1920, {0.5f, 0, -10}, {270, 1440, 10}, {0.5f - 1.35f, 2.4f, 0}},
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenAndWorldBothWays) {
    for (const ScreenCase& c : kCases) {
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera(c.camPos);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        Vec3 vp{c.screen.x / c.w, c.screen.y / c.h, c.screen.z};
        ExpectNear(cam->ScreenToViewportPoint(c.screen), vp, c.name);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.world, c.name);
        ExpectNear(cam->WorldToViewportPoint(c.world), vp, c.name);
        Object::Destroy(cam->gameObject());
        // The frame lets the destroy take effect before the next case makes its own camera.
        Frame();
    }
}

TEST_F(CameraTest, DevicePointsCountFromTheTop) {
    Camera* cam = MakeCamera();
    Vec2 d = cam->WorldToDevicePoint({-3.2f, 4.8f, 0});
    EXPECT_NEAR(d.x, 0, 1e-3f);
    EXPECT_NEAR(d.y, 0, 1e-3f);
    d = cam->WorldToDevicePoint({0, -4.8f, 0});
    EXPECT_NEAR(d.x, 320, 1e-3f);
    EXPECT_NEAR(d.y, 960, 1e-3f);
}

TEST_F(CameraTest, RotatedCameraStillInverts) {
    Camera* cam = MakeCamera({2, 1, -10});
    cam->transform()->SetEulerAngles({0, 0, 30});
    Vec3 w{1.25f, -0.5f, 3};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, "round trip");
    // The screen's up now points along the camera's turned up axis.
    Vec3 up = cam->ViewportToWorldPoint({0.5f, 1, 10}) - cam->ViewportToWorldPoint({0.5f, 0.5f, 10});
    // The expected vector is half the view height, 4.8, turned by 30 degrees: about (-2.4, 4.157).
    EXPECT_NEAR(up.x, -4.8f * std::sin(30 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(up.y, 4.8f * std::cos(30 * kDeg2Rad), 1e-3f);
}

TEST_F(CameraTest, MainPrefersTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    auto* untagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), untagged);  // the only camera
    Camera* tagged = MakeCamera();
    EXPECT_EQ(Camera::main(), tagged);
    // An inactive camera is passed over even if tagged, and is the main one again once it is
    // active.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), untagged);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
    Object::Destroy(tagged->gameObject());
    Frame();
    EXPECT_EQ(Camera::main(), untagged);
}

TEST_F(CameraTest, RayRunsAlongTheView) {
    Camera* cam = MakeCamera({0, 0, -10});
    // The rays of this view are parallel: the pixel moves the origin, here to the right edge at
    // 3.2, and the direction stays +z. A screen z of 0 starts the ray at the camera's own depth.
    Camera::Ray r = cam->ScreenPointToRay({640, 480, 0});
    EXPECT_NEAR(r.origin.x, 3.2f, 1e-3f);
    EXPECT_NEAR(r.origin.y, 0, 1e-3f);
    EXPECT_NEAR(r.origin.z, -10, 1e-3f);
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
}
