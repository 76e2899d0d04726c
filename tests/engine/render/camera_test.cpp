// The orthographic camera: conversions between world, screen and viewport, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"

namespace render_test {
namespace {

using engine::Node;
using engine::Vector3;
using engine::platform::Device;
using engine::render::Camera;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << where;
}

// Puts a camera on a node of its own in the scene. The rotation is in degrees, counter-clockwise.
// The size is half the height of the view in world units, so size 5 shows 10 units.
Camera* MakeCamera(const std::string& name, Vector3 position, float size, float rotation = 0) {
    Node* node = Node::Create(name);
    node->GetTransform()->SetPosition(position);
    node->GetTransform()->SetRotation(rotation);
    auto* camera = node->AddComponent<Camera>();
    camera->SetOrthographicSize(size);
    return camera;
}

// With size 5, half the screen height of 960 pixels covers 5 units, hence 192 pixels per unit. The
// world's z = 0 lies 10 in front of a camera at z = -10, which is the z expected of the screen
// points.
TEST(CameraTest, ScreenPointsCountFromTheLowerLeftWithZInFrontOfTheCamera) {
    Device::SetScreenSize(1080, 1920);
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, 5);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "the centre");
    ExpectNear(camera->WorldToScreenPoint({0, 5, 0}), {540, 1920, 10}, 1e-3f, "the top edge");
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {-5.f * 1080 / 1920, -5, 0}, 1e-4f, "the lower-left corner");
    // A screen z of 0 means the camera's own plane, so the world z is -10 here, while the z of 10
    // above leads to 0.
    ExpectNear(camera->ScreenToWorldPoint({1080, 1920, 0}), {5.f * 1080 / 1920, 5, -10}, 1e-4f,
               "the upper-right corner");
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 192);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.f / 1920);
}

TEST(CameraTest, WorldAndScreenRoundTrip) {
    struct Case {
        int width, height;
        Vector3 position;
        float size, rotation;
    };
    // The cases cover portrait, landscape and square screens, cameras away from the origin and one
    // turned by 37 degrees, where the way back must undo the rotation as well as the scale.
    const Case cases[] = {
        {540, 960, {0, 0, -10}, 5, 0},
        {1080, 1920, {3.5f, -2, -10}, 10.24f, 0},
        {960, 540, {-100, 40, -1}, 0.5f, 0},
        {64, 64, {1, 1, -10}, 2, 37},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.25f, -3, 0}, {-7, 9.5f, 2}, {100, 100, -4}};
    for (const Case& c : cases) {
        Device::SetScreenSize(c.width, c.height);
        Camera* camera = MakeCamera("cam", c.position, c.size, c.rotation);
        for (Vector3 p : points) {
            const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " size " +
                                      std::to_string(c.size) + ", point " + std::to_string(p.x) + "," +
                                      std::to_string(p.y);
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f, where);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f, where + " (viewport)");
        }
        // The centre of the viewport is the camera's own position whatever its size and rotation,
        // moved 10 forward by the z given.
        ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 10}), c.position + Vector3{0, 0, 10}, 1e-3f,
                   "viewport centre");
    }
}

TEST(CameraTest, ATurnedCameraTurnsTheWorldTheOtherWay) {
    Device::SetScreenSize(100, 100);
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10}, 1, 90);
    // Turned a quarter counter-clockwise, the camera sees the world's +y to the right of the screen's centre.
    ExpectNear(camera->WorldToScreenPoint({0, 1, 0}), {100, 50, 10}, 1e-3f, "world +y");
    // The camera's up axis now points along the world's -x, so a point at +x appears below the
    // centre. One unit is 50 pixels here, which takes y from 50 to 0.
    ExpectNear(camera->WorldToScreenPoint({1, 0, 0}), {50, 0, 10}, 1e-3f, "world +x");
}

TEST(CameraTest, TheViewFollowsTheScreenSize) {
    // The camera is made before either screen size is set, so a view worked out once at creation
    // would fail. At 500x1000 it is 5 by 10 units around (2, 1), with its corner at (-0.5, -4); on
    // the square screen the width grows to 10.
    Camera* camera = MakeCamera("Main Camera", {2, 1, -10}, 5);
    auto expectView = [&](engine::Rect expected) {
        const engine::Rect view = camera->WorldViewRect();
        ExpectNear({view.x, view.y, 0}, {expected.x, expected.y, 0}, 1e-4f, "corner");
        ExpectNear({view.width, view.height, 0}, {expected.width, expected.height, 0}, 1e-4f, "size");
    };
    Device::SetScreenSize(500, 1000);
    expectView({-0.5f, -4, 5, 10});
    Device::SetScreenSize(1000, 1000);
    expectView({-3, -4, 10, 10});
}

TEST(CameraTest, ARayRunsAlongTheViewFromTheCamerasPlane) {
    Device::SetScreenSize(200, 100);
    Camera* camera = MakeCamera("Main Camera", {1, 2, -10}, 1);
    // At 50 pixels per unit, (150, 75) lies 50 and 25 pixels from the centre, which is 1 and 0.5
    // units from the camera at (1, 2).
    const engine::render::Ray ray = camera->ScreenPointToRay({150, 75, 0});
    ExpectNear(ray.origin, {2, 2.5f, -10}, 1e-4f, "origin");
    ExpectNear(ray.direction, {0, 0, 1}, 0, "direction");
}

TEST(CameraTest, MainIsTheFirstEnabledCameraNamedOrFlaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("UI Camera", {}, 5);
    EXPECT_EQ(Camera::Main(), nullptr) << "another camera is not the main one";
    Camera* named = MakeCamera("Main Camera", {}, 5);
    Camera* flagged = MakeCamera("World", {}, 5);
    flagged->SetMainCamera(true);
    // Both cameras qualify, by name and by flag, and the one created first wins.
    EXPECT_EQ(Camera::Main(), named);

    named->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), flagged);
    flagged->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabling the camera again gives it back its role, although the flagged camera is still
    // switched off by its inactive node.
    named->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), named);

    engine::Object::DestroyImmediate(named->GetNode());
    EXPECT_EQ(Camera::Main(), nullptr);
    // The flagged camera still exists but its node is inactive, so the list leaves it out.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST(CameraTest, ACopiedCameraIsListedOnItsOwn) {
    Camera* original = MakeCamera("Main Camera", {}, 3);
    Node* copy = Node::Instantiate(*original->GetNode());
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    // With the original gone, Main can find a camera only if the copy entered the list by itself.
    engine::Object::DestroyImmediate(original->GetNode());
    ASSERT_EQ(Camera::Main(), copy->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), 3);
}

}  // namespace
}  // namespace render_test
