// ModalLayer: walks the covered screens' objects and sets their buttons' interactable flag.
// The screens are small (a list shows only its rows in sight), so a walk per frame is cheap.
#include "platform/ui/ModalLayer.h"

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

namespace platform::ui {

namespace {

void SetButtons(Object& object, bool interactable) {
    for (const auto& component : object.Components()) {
        if (auto* button = dynamic_cast<Button*>(component.get())) button->SetInteractable(interactable);
    }
    for (Transform* child : object.GetTransform().Children()) SetButtons(child->GetObject(), interactable);
}

}  // namespace

bool ModalLayer::Blocking() const {
    for (const Ref<Object>& panel : panels) {
        if (panel && panel->ActiveInHierarchy() && !panel->IsDestroyed()) return true;
    }
    return false;
}

void ModalLayer::Apply() {
    const bool blocked = Blocking();
    for (const Ref<Object>& screen : beneath) {
        if (screen) SetButtons(*screen, !blocked);
    }
}

}  // namespace platform::ui
