#pragma once
// A fresh headless world with a 1080 x 1920 screen and a root overlay canvas that covers it
// (one canvas unit per pixel at that size, canvas origin at the screen's centre), taking taps
// from scripted input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace Engine::Testing {

class UIFixture : public ::testing::Test {
protected:
    UIFixture() {
        ResetAllStatics();
        world.System<InputSystem>().SetSource(input);
        canvas = MakeCanvas("Canvas");
    }
    ~UIFixture() override { ResetAllStatics(); }

    Canvas* MakeCanvas(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = world.CreateGameObject(name, parent);
        object->AddComponent<RectTransform>();
        auto* made = object->AddComponent<Canvas>();
        if (parent == nullptr) object->AddComponent<CanvasScaler>();
        object->AddComponent<GraphicRaycaster>();
        return made;
    }

    // A node of `size` held to the parent's centre, its pivot `position` from it.
    RectTransform* Node(const std::string& name, Transform* parent, Vector2 position = {},
                        Vector2 size = {100, 100}) {
        GameObject* object = world.CreateGameObject(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    Image* ImageNode(const std::string& name, Transform* parent, Vector2 position = {},
                     Vector2 size = {100, 100}) {
        return Node(name, parent, position, size)->gameObject->AddComponent<Image>();
    }

    // The screen point of a canvas point of the fixture's canvas.
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(540, 960); }

    World world;
    HeadlessDriver driver{world};
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    Canvas* canvas = nullptr;
};

} // namespace Engine::Testing
