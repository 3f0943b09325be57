#include "engine/ui/CanvasUpdate.h"

#include "engine/core/World.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UINodeLookup.h"

namespace Engine {
namespace {

void UpdateTree(GameObject& object, Rect parentRect) {
    if (!object.ActiveSelf()) return;
    Rect rect;
    const UINode node = UINodeOf(object);
    if (node.rect != nullptr) {
        if (node.hasLayout) {
            for (Slider* slider : object.GetComponents<Slider>())
                if (slider->IsEnabled()) slider->UpdateVisuals();
            for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>())
                if (fitter->IsEnabled()) fitter->SetLayout();
            for (HorizontalOrVerticalLayoutGroup* group :
                 object.GetComponents<HorizontalOrVerticalLayoutGroup>())
                if (group->IsEnabled()) group->SetLayout();
        }
        rect = node.rect->RefreshAgainst(parentRect);
    }
    for (Transform* child : object.transform->Children())
        UpdateTree(*child->gameObject, rect);
}

} // namespace

void UpdateCanvases(World& world) {
    for (GameObject* root : world.Roots())
        if (HoldsUI(*root)) UpdateTree(*root, {});
}

} // namespace Engine
