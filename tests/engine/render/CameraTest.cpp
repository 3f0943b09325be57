/*
 * Checks how a camera converts between world, screen and viewport points and rays, and which
 * camera counts as the main one. Conversions are tested by going there and back, against the
 * camera's matrices, and against positions worked out by hand. The parameterised tests repeat this
 * for four camera setups. The main camera is compared with a plain scan of the scene after each of
 * a series of changes. The screen's size is shared by the whole program, so the fixture resets it
 * around each test and MakeCamera sets it anew.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {

struct CameraSetup {
    // Becomes part of the test's name for the parameterised setups, so there it must be unique and
    // made of letters, digits or underscores. Setups passed straight to MakeCamera leave it empty.
    std::string label;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    int screenWidth;
    int screenHeight;
};

// GoogleTest prints a parameter through this operator, which it finds because it shares a
// namespace with the type. Without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const CameraSetup& setup) {
    return out << setup.label;
}

// Not a GoogleTest class itself, so it can be joined with either Test or TestWithParam below.
class CameraFixture {
protected:
    // The screen size is shared state: start from the default and leave it so.
    CameraFixture() { ResetAllStatics(); }
    ~CameraFixture() { ResetAllStatics(); }

    // The resolution set here holds for cameras made earlier too, so the latest call decides the
    // screen for them all.
    Camera* MakeCamera(const CameraSetup& setup) {
        Screen::SetResolution(setup.screenWidth, setup.screenHeight);
        GameObject* object = world.CreateGameObject("Camera");
        object->transform->SetPosition(setup.position);
        object->transform->SetEulerAngles(setup.euler);
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = setup.orthographic;
        return camera;
    }

    // Built before the constructor's body runs and destroyed after the destructor's, so it exists
    // during both resets. It must still be the current world after the first, as the Camera::Main
    // tests rely on it.
    World world;
};

class CameraConversionTest : public CameraFixture, public ::testing::TestWithParam<CameraSetup> {};

TEST_P(CameraConversionTest, WorldScreenAndViewportPointsRoundTrip) {
    const Camera* camera = MakeCamera(GetParam());
    // Offsets in the camera's own space, where z is the distance ahead.
    for (Vector3 offset :
         {Vector3(0, 0, 5), Vector3(1.5f, -2, 7), Vector3(-3, 4, 12), Vector3(0.2f, 0.1f, 0.5f)}) {
        // Points at known distances in front of the camera.
        const Vector3 world = camera->transform->TransformPoint(offset);
        // z carries that distance in world units, not a depth from 0 to 1. This is what lets
        // ScreenToWorldPoint find the way back from a flat position.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, offset.z, 1e-4f);
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 1e-3f)) << offset;

        const Vector3 viewport = camera->WorldToViewportPoint(world);
        // Pixel coordinates run into the thousands, so the tolerance is wider than for viewport
        // values.
        EXPECT_TRUE(Near(camera->ViewportToScreenPoint(viewport), screen, 1e-2f));
        EXPECT_TRUE(Near(camera->ScreenToViewportPoint(screen), viewport));
        EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), world, 1e-3f));
    }
}

TEST_P(CameraConversionTest, ConversionsAgreeWithTheMatricesTheHostDrawsWith) {
    const Camera* camera = MakeCamera(GetParam());
    // Applied from right to left: world to camera first, then the projection.
    const Matrix4x4 worldToClip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    const Vector3 world = camera->transform->TransformPoint({1, -0.5f, 6});
    const Vector4 clip = worldToClip * Vector4(world, 1);
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // Dividing by w gives -1 to 1 across the view, and halving and shifting turns that into the
    // viewport's 0 to 1.
    EXPECT_NEAR(viewport.x, 0.5f + 0.5f * clip.x / clip.w, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.5f + 0.5f * clip.y / clip.w, 1e-4f);
    // The near plane maps to depth -1 and the far plane to +1.
    const Vector3 nearPoint = camera->ViewportToWorldPoint({0.3f, 0.6f, camera->nearClipPlane});
    const Vector3 farPoint = camera->ViewportToWorldPoint({0.3f, 0.6f, camera->farClipPlane});
    EXPECT_NEAR(worldToClip.MultiplyPoint(nearPoint).z, -1, 1e-3f);
    EXPECT_NEAR(worldToClip.MultiplyPoint(farPoint).z, 1, 1e-3f);
    EXPECT_TRUE(Near(camera->CameraToWorldMatrix() * camera->WorldToCameraMatrix(), Matrix4x4::Identity()));
}

TEST_P(CameraConversionTest, RayThroughScreenCentreRunsAlongForward) {
    const Camera* camera = MakeCamera(GetParam());
    // A depth of 0 will do, as the ray starts on the near plane whatever the camera's kind.
    const Vector3 centre(camera->PixelWidth() / 2.0f, camera->PixelHeight() / 2.0f, 0);
    const Ray ray = camera->ScreenPointToRay(centre);
    const Vector3 forward = camera->transform->Forward();
    EXPECT_TRUE(Near(ray.direction, forward));
    EXPECT_TRUE(Near(ray.origin, camera->transform->Position() + forward * camera->nearClipPlane));
}

TEST_P(CameraConversionTest, RayThroughAPointPassesThroughItsWorldPoints) {
    const Camera* camera = MakeCamera(GetParam());
    // On the landscape screen, 1080 high, this point lies above the top edge, so the conversions
    // must work beyond the screen without clamping.
    const Vector3 screen(200, 1500, 0);
    const Ray ray = camera->ScreenPointToRay(screen);
    for (float distance : {1.0f, 10.0f}) {
        const Vector3 onRay = camera->ScreenToWorldPoint({screen.x, screen.y, distance});
        // Measured from the ray's own origin, because an orthographic camera starts each ray at a
        // different place. Both distances must lie beyond the near plane, or this vector would
        // vanish or point backwards.
        const Vector3 alongRay = onRay - ray.origin;
        EXPECT_TRUE(Near(alongRay.Normalized(), ray.direction)) << distance;
    }
}

// Each TEST_P above runs once for each of these setups, with its label at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraConversionTest,
    ::testing::Values(CameraSetup{"PerspectiveAtOrigin", {0, 0, 0}, {0, 0, 0}, false, 1080, 1920},
                      CameraSetup{"PerspectiveTurnedAndMoved", {3, 8, -6}, {55, 20, 10}, false, 1080, 2400},
                      CameraSetup{"PerspectiveLandscape", {0, 1, 0}, {0, 180, 0}, false, 1920, 1080},
                      CameraSetup{"OrthographicTurned", {-2, 5, 1}, {90, 0, 0}, true, 1080, 1920}),
    [](const auto& info) { return info.param.label; });

class CameraTest : public CameraFixture, public ::testing::Test {};

TEST_F(CameraTest, PerspectiveProjectionPlacesPointsAtTheEdgesOfTheView) {
    Camera* camera = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1000, 1000});
    // On a square screen this holds for the width as well as the height.
    camera->fieldOfView = 90; // the view edges run at 45 degrees
    // At depth 1 the view reaches 1 to each side, so x = 1 is the right edge. At depth 2 it
    // reaches 2, so y = -1 lies a quarter of the way up: 250 of 1000 pixels. At depth -1, dividing
    // by the negative depth turns x = 1 into the left edge and y = 0.5 into 0.25.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({1, 0, 1}), {1, 0.5f, 1}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, -1, 2}), {500, 250, 2}, 1e-2f));
    // Behind the camera the projection mirrors through the centre.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({1, 0.5f, -1}), {0, 0.25f, -1}));
}

TEST_F(CameraTest, FloorPointSeenFromAboveMapsBackThroughItsScreenPoint) {
    Camera* camera = MakeCamera({"", {0, 10, -6}, {0, 0, 0}, false, 1080, 1920});
    // Replaces the rotation MakeCamera has set. The camera now looks at the origin, which
    // therefore appears in the middle of the screen, at its true distance of about 11.66.
    camera->transform->LookAt({0, 0, 0});
    EXPECT_TRUE(
        Near(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, Vector3(0, 10, -6).Magnitude()}, 1e-2f));

    for (Vector3 floorPoint : {Vector3(1.5f, 0, 2), Vector3(-2, 0, -1), Vector3(0.3f, 0, 4)}) {
        const Vector3 screen = camera->WorldToScreenPoint(floorPoint);
        // A point behind the camera would be mirrored, and the ray would not lead back to it.
        EXPECT_GT(screen.z, 0);
        // Where the ray through that screen point meets the floor (y = 0).
        const Ray ray = camera->ScreenPointToRay(Vector2(screen.x, screen.y)); // as a touch gives it
        // Solves origin.y + t * direction.y = 0 for t. The rays start above the floor and run
        // downwards, so the divisor is negative and not zero.
        const float distance = -ray.origin.y / ray.direction.y;
        EXPECT_TRUE(Near(ray.GetPoint(distance), floorPoint, 1e-3f)) << floorPoint;
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* camera = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1080, 2400});
    // 1080 / 2400 = 0.45, width over height.
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.45f);
    camera->SetAspect(2);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    camera->ResetAspect();
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(camera->PixelWidth(), 2000);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
}

// Makes no camera, since MakeCamera would set a resolution and hide the default.
TEST_F(CameraTest, ScreenStartsAsAPortraitPhone) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1080, 1920}); // untagged
    // Made and tagged ahead of the expected camera, so it would win if disabled cameras counted.
    Camera* disabled = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1080, 1920});
    Camera* main = MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1080, 1920});
    disabled->gameObject->tag = main->gameObject->tag = std::string(Camera::kMainCameraTag);
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), main);
    // The camera itself stays enabled; its inactive object is enough to rule it out.
    main->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// What Main() answers, worked out from the world's whole component list.
Camera* MainByScan(const World& world) {
    // The list's order decides: the first camera that is enabled, tagged and active along with its
    // parents is the answer.
    for (Camera* camera : world.FindObjectsOfType<Camera>(true))
        if (camera->IsEnabled() && camera->gameObject->ActiveInHierarchy() &&
            camera->gameObject->CompareTag(Camera::kMainCameraTag))
            return camera;
    return nullptr;
}

// Main() keeps no answer of its own: after every change to the cameras, their objects or the
// rest of the scene it gives what a scan of the scene gives.
TEST_F(CameraTest, MainCameraFollowsEveryChangeToTheCameras) {
    const std::string tag(Camera::kMainCameraTag);
    auto tagged = [&](const char* name, Transform* parent = nullptr) {
        GameObject* object = world.CreateGameObject(name, parent);
        object->tag = tag;
        return object;
    };
    // Attached while its object is inactive, so it wakes after cameras attached later: it still
    // comes first once its object is active, as it does in the component list.
    GameObject* early = tagged("Early");
    // Must come before AddComponent, or the camera would wake at once and the late waking would go
    // untested.
    early->SetActive(false);
    Camera* earlyCamera = early->AddComponent<Camera>();
    // A parent for the first camera, so that it can be made inactive without touching its own
    // object.
    GameObject* rig = world.CreateGameObject("Rig");
    GameObject* first = tagged("First", rig->transform);
    Camera* firstCamera = first->AddComponent<Camera>();
    // Its camera is tagged and enabled too, so what keeps it from being chosen is that it belongs
    // to a template.
    GameObject* prefab = world.CreateTemplate("Prefab");
    prefab->tag = tag;
    prefab->AddComponent<Camera>();

    // Declared outside the steps, which share it by reference: one step fills it in and a later
    // one destroys the camera.
    GameObject* second = nullptr;
    Camera* secondCamera = nullptr;
    // The steps run in this order and each starts from the state the last one left, so moving one
    // changes what the others test. Disabling the first camera hands the role to the second,
    // activating the early object hands it to that one, and disabling it gives it back to the
    // first. Objects are not used again after the step that destroys them.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"one camera", [] {}},
        {"a template camera does not count", [] {}},
        {"other components come and go",
         [&] {
             world.CreateGameObject("Other")->AddComponent<Camera>();
             world.Destroy(world.Find("Other"));
             world.Tick(0.02f);
         }},
        {"a second camera after it",
         [&] {
             second = tagged("Second");
             secondCamera = second->AddComponent<Camera>();
         }},
        {"first disabled", [&] { firstCamera->SetEnabled(false); }},
        {"first enabled again", [&] { firstCamera->SetEnabled(true); }},
        {"first's parent deactivated", [&] { rig->SetActive(false); }},
        {"first's parent active again", [&] { rig->SetActive(true); }},
        {"first untagged", [&] { first->tag = "Untagged"; }},
        {"first tagged again", [&] { first->tag = tag; }},
        {"a camera made earlier becomes active", [&] { early->SetActive(true); }},
        {"that camera disabled", [&] { earlyCamera->SetEnabled(false); }},
        {"first asked to be destroyed (present until the frame ends)", [&] { world.Destroy(first); }},
        {"first destroyed", [&] { world.Tick(0.02f); }},
        {"a clone of the template", [&] { world.Instantiate(*prefab); }},
        {"second's camera destroyed alone",
         [&] {
             world.Destroy(secondCamera);
             world.Tick(0.02f);
         }},
        {"the scene unloaded", [&] { world.UnloadScene(); }},
        {"a camera in a new scene", [&] { tagged("Next")->AddComponent<Camera>(); }},
    };
    for (const auto& [label, step] : steps) {
        step();
        EXPECT_EQ(Camera::Main(), MainByScan(world)) << label;
        // Compares the whole list and its order too, so a camera missing or out of place shows
        // even when it would not be the main one.
        EXPECT_EQ(Camera::AllIn(world), world.FindObjectsOfType<Camera>(true)) << label;
    }
    // Makes sure the last comparison was between real cameras and not two null answers.
    EXPECT_NE(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainCameraIsTheCurrentWorlds) {
    MakeCamera({"", {0, 0, 0}, {0, 0, 0}, false, 1080, 1920})->gameObject->tag =
        std::string(Camera::kMainCameraTag);
    Camera* outer = Camera::Main();
    // Without this, the final comparison could pass with null on both sides.
    ASSERT_NE(outer, nullptr);
    {
        // Becomes the current world when it is built and hands that role back at the end of the
        // block. Main() follows the current world, while AllIn looks in the one it is given.
        World inner;
        EXPECT_EQ(Camera::Main(), nullptr);
        GameObject* object = inner.CreateGameObject("Camera");
        object->tag = std::string(Camera::kMainCameraTag);
        Camera* innerCamera = object->AddComponent<Camera>();
        EXPECT_EQ(Camera::Main(), innerCamera);
        EXPECT_EQ(Camera::AllIn(world), std::vector<Camera*>{outer});
    }
    EXPECT_EQ(Camera::Main(), outer);
}

} // namespace
} // namespace Engine
