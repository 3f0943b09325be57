#include "engine/ui/CanvasUpdate.h"

#include "engine/core/World.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"

namespace Engine {
namespace {

void UpdateTree(GameObject& object, Rect parentRect) {
    if (!object.ActiveSelf()) return;
    Rect rect;
    if (const auto* own = object.GetComponent<RectTransform>()) {
        for (Slider* slider : object.GetComponents<Slider>())
            if (slider->IsEnabled()) slider->UpdateVisuals();
        for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>())
            if (fitter->IsEnabled()) fitter->SetLayout();
        for (HorizontalOrVerticalLayoutGroup* group : object.GetComponents<HorizontalOrVerticalLayoutGroup>())
            if (group->IsEnabled()) group->SetLayout();
        rect = own->RefreshAgainst(parentRect);
    }
    for (Transform* child : object.transform->Children())
        UpdateTree(*child->gameObject, rect);
}

} // namespace

void UpdateCanvases(World& world) {
    for (GameObject* root : world.RootObjects())
        UpdateTree(*root, {});
}

} // namespace Engine
