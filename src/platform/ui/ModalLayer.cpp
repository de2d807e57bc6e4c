// ModalLayer: each frame it gives back the buttons it took, then takes those of the canvases
// beneath the top dialog again, so buttons that came or went meanwhile (reused list rows, a
// screen that changed) are always right. The screens are small: a list shows only its rows.
#include "platform/ui/ModalLayer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

namespace {

void TakeButtons(Object& object, std::vector<Ref<Button>>& taken) {
    for (const auto& component : object.Components()) {
        auto* button = dynamic_cast<Button*>(component.get());
        if (button && button->Interactable()) {
            button->SetInteractable(false);
            taken.emplace_back(button);
        }
    }
    for (Transform* child : object.GetTransform().Children()) TakeButtons(child->GetObject(), taken);
}

bool Open(const Object& panel) { return panel.ActiveInHierarchy() && !panel.IsDestroyed(); }

}  // namespace

bool ModalLayer::TopOrder(int& order) const {
    bool any = false;
    for (const Ref<Object>& panel : panels) {
        int own = 0;
        if (!panel || !Open(*panel) || !ButtonInput::CanvasOrder(*panel, own)) continue;
        order = any ? std::max(order, own) : own;
        any = true;
    }
    return any;
}

bool ModalLayer::Blocking() const {
    int order = 0;
    return TopOrder(order);
}

void ModalLayer::Restore() {
    for (const Ref<Button>& button : switchedOff_) {
        if (button) button->SetInteractable(true);
    }
    switchedOff_.clear();
}

void ModalLayer::Apply() {
    Restore();
    int top = 0;
    if (!TopOrder(top)) return;
    for (const auto& object : GetEngine().Objects()) {
        // Root canvases only: a canvas inside another is drawn, and blocked, with it.
        if (object->Parent() || object->IsDestroyed() || !object->GetComponent<Canvas>()) continue;
        if (object->GetComponent<Canvas>()->SortOrder() < top) TakeButtons(*object, switchedOff_);
    }
}

}  // namespace platform::ui
