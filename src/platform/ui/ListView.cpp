// ListView: collecting the items, sizing the scroll content, binding the pool rows to the
// items in sight, and following the focus past the edges. A row is shown only when it fits the
// viewport whole, so nothing needs clipping.
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/ScrollRect.h"

namespace platform::ui {

namespace {

// The buttons of a row, in a fixed order (depth first), so one can be found again after rebinding.
void ButtonsOf(Object& object, std::vector<Button*>& out) {
    if (Button* b = object.GetComponent<Button>()) out.push_back(b);
    for (Transform* child : object.GetTransform().Children()) ButtonsOf(child->GetObject(), out);
}

}  // namespace

void ListView::Awake() {
    if (!GetObject().GetComponent<ScrollRect>()) GetObject().AddComponent<ScrollRect>();
}

ScrollRect* ListView::Scroll() const { return GetObject().GetComponent<ScrollRect>(); }

void ListView::Update() {
    ScrollRect* scroll = Scroll();
    if (Interactive()) {
        const glm::vec2 delta = GetEngine().GetInput().ScrollDelta();
        if (delta.y != 0.0f) scroll->Scroll({0.0f, delta.y});
        FollowFocus();
    }
    Refresh();
}

void ListView::Refresh() {
    CollectItems();
    count_ = itemCount ? itemCount() : items_.size();
    ScrollRect* scroll = Scroll();
    const float height = std::max(rowHeight, 1.0f);
    scroll->SetContentSize({scroll->ViewportSize().x, height * static_cast<float>(count_)});
    EnsurePool(static_cast<int>(std::floor(scroll->ViewportSize().y / height)) + 1);
    Layout();
}

void ListView::CollectItems() {
    items_.clear();
    Object* parent = content.Get();
    if (!parent || itemCount) return;
    for (Transform* child : parent->GetTransform().Children()) {
        Object& item = child->GetObject();
        if (item.ActiveSelf() && !item.IsDestroyed()) items_.push_back(&item);
    }
}

void ListView::EnsurePool(int count) {
    if (!makeRow) return;
    while (static_cast<int>(pool_.size()) < count) {
        Object& row = makeRow(GetEngine(), GetObject());
        row.SetActive(false);
        pool_.emplace_back(&row);
        bound_.push_back(nullptr);
        shown_.push_back(false);
    }
}

void ListView::Layout() {
    ScrollRect* scroll = Scroll();
    const float height = std::max(rowHeight, 1.0f);
    const float offset = scroll->VerticalOffset();
    const float viewport = scroll->ViewportSize().y;
    const CanvasLayout layout(GetEngine().GetInput().ScreenSize());
    const float sharePerPoint = layout.PixelsPerPoint() / layout.Screen().y;
    first_ = static_cast<int>(std::ceil(offset / height - 1e-4f));
    inSight_ = 0;
    for (size_t slot = 0; slot < pool_.size(); ++slot) {
        Object* row = pool_[slot].Get();
        if (!row) continue;
        const int index = first_ + static_cast<int>(slot);
        const float top = static_cast<float>(index) * height - offset;  // below the viewport's top
        const bool fits = index < static_cast<int>(count_) && top + height <= viewport + 1e-3f;
        row->SetActive(fits);
        shown_[slot] = fits;
        bound_[slot] = nullptr;
        if (!fits) continue;
        ++inSight_;
        row->GetTransform().localPosition = {0.0f, (top + 0.5f * height - 0.5f * viewport) * sharePerPoint, 0.0f};
        if (itemCount) {
            if (bindIndex) bindIndex(*row, static_cast<size_t>(index));
            continue;
        }
        Object* item = items_[static_cast<size_t>(index)];
        bound_[slot] = item;
        if (bindRow) bindRow(*row, *item);
    }
}

std::vector<std::pair<Object*, Object*>> ListView::VisibleRows() const {
    std::vector<std::pair<Object*, Object*>> rows;
    for (size_t slot = 0; slot < pool_.size(); ++slot) {
        Object* row = pool_[slot].Get();
        if (row && row->ActiveSelf() && shown_[slot]) rows.emplace_back(row, bound_[slot]);
    }
    return rows;
}

int ListView::SlotOf(const Button* button, int& buttonIndex) const {
    if (!button) return -1;
    for (size_t slot = 0; slot < pool_.size(); ++slot) {
        Object* row = pool_[slot].Get();
        if (!row || !row->ActiveSelf()) continue;
        std::vector<Button*> buttons;
        ButtonsOf(*row, buttons);
        auto found = std::find(buttons.begin(), buttons.end(), button);
        if (found != buttons.end()) {
            buttonIndex = static_cast<int>(found - buttons.begin());
            return static_cast<int>(slot);
        }
    }
    return -1;
}

// The button router has already moved the focus this frame; when it was on the last (first)
// row in sight and Down (Up) was pressed, the list scrolls one row and the focus goes to the
// same button of the row that now shows the next (previous) item.
void ListView::FollowFocus() {
    auto* router = GetEngine().GetServices().Get<ButtonInput>();
    if (!router) return;
    const Input& input = GetEngine().GetInput();
    const int count = static_cast<int>(count_);
    int step = 0;
    if (input.GetKeyDown(Key::Down) && focusSlot_ == inSight_ - 1 && first_ + inSight_ < count) step = 1;
    if (input.GetKeyDown(Key::Up) && focusSlot_ == 0 && first_ > 0) step = -1;
    if (step != 0) {
        Scroll()->Scroll({0.0f, -static_cast<float>(step) * rowHeight});
        Refresh();
        if (Object* row = pool_[static_cast<size_t>(focusSlot_)].Get()) {
            std::vector<Button*> buttons;
            ButtonsOf(*row, buttons);
            if (focusButton_ >= 0 && focusButton_ < static_cast<int>(buttons.size())) {
                router->SetFocus(buttons[static_cast<size_t>(focusButton_)]);
            }
        }
    }
    focusSlot_ = SlotOf(router->Focused(), focusButton_);
}

}  // namespace platform::ui
