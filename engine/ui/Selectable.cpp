/*
 * Combines the control's own flag with what CanvasGroup::InteractableAt reports for its object.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(*gameObject);
}

} // namespace Engine
