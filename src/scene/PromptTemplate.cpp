/*
 * Builds the notice template: a root that carries the fade group and the Prompt component, a
 * background stretched over it, and two labels and an icon on that background. Node creates each
 * child with its rectangle, and Label adds centred white text on top of Node. The Prompt component
 * is wired to the finished parts before the whole tree is registered for cloning.
 */
#include "scene/PromptTemplate.h"

#include <string>
#include <string_view>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Prompt.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Vector2 kSize{640, 96};
// Labels are 80 narrower than the notice, so centred text keeps clear of its ends.
constexpr Vector2 kLabelSize{560, 60};
constexpr Vector2 kIconSize{64, 64};
constexpr int kFontSize = 36;

RectTransform* Node(Engine::World& world, std::string_view name, GameObject* parent, Vector2 size) {
    GameObject* object = world.CreateGameObject(std::string(name), parent->transform);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

Engine::Text* Label(Engine::World& world, std::string_view name, GameObject* parent) {
    auto* text = Node(world, name, parent, kLabelSize)->gameObject->AddComponent<Engine::Text>();
    text->fontSize = kFontSize;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = Engine::Color::White();
    // Graphics in this template opt out of raycasts one by one, in addition to the group on the
    // root.
    text->raycastTarget = false;
    return text;
}

} // namespace

Engine::GameObject* BuildPromptTemplate(Engine::World& world) {
    const std::string_view path = Constant::Prefab_Prompt;
    GameObject* root = world.CreateTemplate(std::string(path.substr(path.rfind('/') + 1)));
    root->AddComponent<RectTransform>()->SetSizeDelta(kSize);
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    // A notice never stands in the way of a tap.
    group->blocksRaycasts = false;
    group->interactable = false;

    // The size is left at zero here because Stretch fits the rectangle to the root.
    RectTransform* back = Node(world, "Bg", root, {});
    back->Stretch();
    auto* image = back->gameObject->AddComponent<Engine::Image>();
    image->color = Engine::Color(0.08f, 0.08f, 0.12f, 0.75f);
    image->raycastTarget = false;

    Engine::Text* label1 = Label(world, "label1", back->gameObject);
    auto* icon = Node(world, "Icon", back->gameObject, kIconSize)->gameObject->AddComponent<Engine::Image>();
    icon->raycastTarget = false;
    // The icon and label2 start inactive, so a fresh clone shows label1 alone.
    icon->gameObject->SetActive(false);
    Label(world, "label2", back->gameObject)->gameObject->SetActive(false);

    auto* prompt = root->AddComponent<Prompt>();
    // Moving the background carries the labels and the icon along, as they are its children, while
    // the group on the root fades everything together.
    prompt->prompt = back;
    prompt->canvasGroup = group;
    prompt->bg = image;
    prompt->content = label1;

    world.resources.RegisterTemplate(std::string(path), root);
    return root;
}
