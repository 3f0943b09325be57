/*
 * Builds small scenes and checks the order in which the draw-list functions return cameras, and
 * the renderers a given camera is to draw. The ordering tests place named objects in the fixture's
 * world, ask for a list and compare it with a fixed answer. The last test instead compares the
 * lists with a fresh scan of the world after each step in a chain of scene changes, where later
 * steps build on what earlier ones left.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {

struct DrawListTest : ::testing::Test {
    // Sorting layers are shared state: start from "Default" alone and leave it so.
    DrawListTest() { ResetAllStatics(); }
    ~DrawListTest() override { ResetAllStatics(); }

    template <class T = MeshRenderer>
    T* Place(const std::string& name, Vector3 position, std::string layer = "Default", int order = 0) {
        // The layer name is passed on unchecked, so a test can also give one that was never
        // defined. The returned renderer lets the caller chain one more change, such as a material
        // or a parent.
        GameObject* object = world.CreateGameObject(name);
        object->transform->SetPosition(position);
        auto* renderer = object->AddComponent<T>();
        renderer->sortingLayerName = std::move(layer);
        renderer->sortingOrder = order;
        return renderer;
    }

    Camera* MakeCamera(const std::string& name, float depth = 0) {
        auto* camera = world.CreateGameObject(name)->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }

    // Comparing names rather than pointers makes a failed check readable, but it only works while
    // the objects of a test have distinct names.
    static std::vector<std::string> Names(const std::vector<Renderer*>& renderers) {
        std::vector<std::string> names;
        for (const Renderer* renderer : renderers)
            names.push_back(renderer->gameObject->name);
        return names;
    }

    World world;
};

TEST_F(DrawListTest, SortsByLayerThenOrderThenQueueThenFarToNear) {
    SortingLayers::Define("Foreground");
    SortingLayers::Define("New Layer 2");
    Camera* camera = MakeCamera("Camera");
    // Clears bit 5 and leaves the others set, so the camera passes over objects on layer 5, such
    // as "otherLayer" below.
    camera->cullingMask = ~(1u << 5);

    // The objects are made in an order unlike the expected one, so creation order alone cannot
    // pass the test. Here order 500 counts only within the layer: "foreground" at -10 still
    // follows "orderUp" at 5, because layers are compared first.
    Place("top", {0, 0, 1}, "New Layer 2", 500);
    Place<LineRenderer>("foreground", {0, 0, 1}, "Foreground", -10);
    Place("orderUp", {0, 0, 1}, "Default", 5);
    Place("near", {0, 0, 2});
    // A layer name that was never defined sorts as "Default": at distance 5 this one must land
    // between "far" at 10 and "near" at 2.
    Place("unknownLayer", {0, 0, 5}, "Missing");
    Place("far", {0, 0, 10});
    auto transparent = std::make_shared<Material>("Glass");
    transparent->renderQueue = Material::kTransparentQueue;
    // This is the farthest object, at 20, yet it must come after "near": the queue is compared
    // before the distance. It must also come before "orderUp", since the sorting order is compared
    // before the queue.
    Place("transparent", {0, 0, 20})->SetSharedMaterial(transparent);

    // The next four must be missing from the list, each for a single reason: a disabled renderer,
    // an inactive object, a masked layer, and a template outside the scene.
    Place("disabled", {0, 0, 3})->SetEnabled(false);
    Place("inactive", {0, 0, 3})->gameObject->SetActive(false);
    Place("otherLayer", {0, 0, 3})->gameObject->layer = 5;
    world.CreateTemplate("template")->AddComponent<MeshRenderer>();

    const std::vector<std::string> expected{"far",     "unknownLayer", "near", "transparent",
                                            "orderUp", "foreground",   "top"};
    EXPECT_EQ(Names(RenderersInDrawOrder(world, *camera)), expected);
}

TEST_F(DrawListTest, DistanceIsDepthAlongTheViewForOrthographicCameras) {
    Camera* camera = MakeCamera("Camera");
    Place("aside", {30, 0, 5});
    Place("ahead", {0, 0, 10});
    // With perspective the straight-line distance counts: "aside" is about 30.4 away (the root of
    // 900 + 25) against 10, so it is drawn first. The orthographic camera uses only the depth
    // along z, 5 against 10, which turns the order round.
    EXPECT_EQ(Names(RenderersInDrawOrder(world, *camera)), (std::vector<std::string>{"aside", "ahead"}));
    camera->orthographic = true;
    EXPECT_EQ(Names(RenderersInDrawOrder(world, *camera)), (std::vector<std::string>{"ahead", "aside"}));
}

TEST_F(DrawListTest, CamerasDrawByDepth) {
    Camera* ui = MakeCamera("UICamera", 1);
    Camera* main = MakeCamera("Main", -1);
    Camera* overlay = MakeCamera("Overlay", 1);
    MakeCamera("Off", 0)->SetEnabled(false);
    // "UICamera" and "Overlay" share depth 1, so the one made first must stay first. The disabled
    // camera is left out although its depth lies between the others.
    EXPECT_EQ(CamerasInDrawOrder(world), (std::vector<Camera*>{main, ui, overlay}));
}

// The draw lists walk lists of the cameras and renderers kept as they are made and deleted;
// after each change to the scene they hold what a scan of the scene's components finds, in
// the same order.
TEST_F(DrawListTest, DrawListsFollowEveryChangeToTheScene) {
    GameObject* hidden = world.CreateGameObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<MeshRenderer>(); // made first, wakes last
    Camera* back = MakeCamera("back", 1);
    MeshRenderer* plain = Place("plain", {0, 0, 3});
    GameObject* prefab = world.CreateTemplate("prefab");
    prefab->AddComponent<SpriteRenderer>();
    prefab->AddComponent<Camera>();

    // Works out the expected camera list from scratch. The sort must be stable: cameras of equal
    // depth, such as clones of one template, have to keep the order in which the scan found them.
    auto cameraScan = [&] {
        std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
        std::erase_if(cameras, [](const Camera* camera) { return !camera->IsEnabled(); });
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        return cameras;
    };
    GameObject* holder = nullptr;
    // The steps run in order on one scene and cannot be shuffled: "holder" stays null until the
    // step that makes it, and the next step dereferences it.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a front camera", [&] { MakeCamera("front", 0); }},
        {"an object made earlier becomes active", [&] { hidden->SetActive(true); }},
        {"two clones of the template", [&] { world.Instantiate(*prefab), world.Instantiate(*prefab); }},
        {"a camera disabled", [&] { back->SetEnabled(false); }},
        {"a renderer's object deactivated", [&] { plain->gameObject->SetActive(false); }},
        {"a renderer put below an object",
         [&] {
             holder = world.CreateGameObject("holder");
             Place("held", {0, 0, 2})->transform->SetParent(holder->transform);
         }},
        {"that object deactivated", [&] { holder->SetActive(false); }},
        {"a renderer and an object destroyed",
         [&] {
             // From here on "plain" and "hidden" no longer stand for live objects, and the unload
             // after this ends the scene itself, so the later step makes a new object instead of
             // reusing an old pointer.
             world.Destroy(plain);
             world.Destroy(hidden);
             world.Tick(0.02f);
         }},
        {"the scene unloaded", [&] { world.UnloadScene(); }},
        {"a renderer in a new scene",
         [&] {
             Place("next", {0, 0, 1});
         }},
    };
    // The first step changes nothing, so the scene as built is checked too.
    for (const auto& [label, step] : steps) {
        step();
        EXPECT_EQ(Renderer::ActiveIn(world), world.FindObjectsOfType<Renderer>()) << label;
        EXPECT_EQ(CamerasInDrawOrder(world), cameraScan()) << label;
        // No camera here masks a layer, so each must draw as many renderers as the scan finds.
        // Only the counts are compared, because draw order differs from scan order.
        for (Camera* camera : CamerasInDrawOrder(world))
            EXPECT_EQ(RenderersInDrawOrder(world, *camera).size(), world.FindObjectsOfType<Renderer>().size())
                << label;
    }
}

} // namespace
} // namespace Engine
