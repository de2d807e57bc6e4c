// ListView: shows a long list through a few reused row objects. The items are the children
// of a content object (their order is the order on screen; inactive ones take no place), or
// plain data the owner counts and binds by place, which costs no object per item; only
// the rows that fit the ScrollRect's viewport exist, and as the view scrolls each row object is
// bound to the item now in its place. Wheel and touch drag scroll it, and a keyboard or pad
// focus that steps past the first or last row in sight scrolls by one row and follows.
// Depends on the engine, Input, ScrollRect, CanvasLayout and ButtonInput; draws nothing itself.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace platform::ui {

class Button;
class ScrollRect;

class ListView : public Behaviour {
public:
    // Makes one row object as a child of `parent` (the view's object).
    using RowFactory = std::function<Object&(Engine& engine, Object& parent)>;
    // Shows `item` in `row`; called whenever the row is bound to another item, and every frame
    // for the rows in sight, so the binder should skip work when nothing changed.
    using RowBinder = std::function<void(Object& row, Object& item)>;

    Ref<Object> content;  // the items' parent; may be inactive: it is data, not drawn
    // The list as data instead of objects: how many items there are now, and what shows the item
    // at `index` (from the top) in `row`. When set, `content` and bindRow are not used.
    std::function<size_t()> itemCount;
    std::function<void(Object& row, size_t index)> bindIndex;
    float rowHeight = 64.0f;  // points
    RowFactory makeRow;
    RowBinder bindRow;
    // Whether the wheel, drag and focus reach this list now (an open panel above takes them).
    std::function<bool()> interactive;

    void Awake() override;
    void Update() override;
    // Lays out the rows now (tests, and a screen that was just filled).
    void Refresh();

    // The items that take a place (active children of the content), in screen order; empty for
    // a list of data.
    const std::vector<Object*>& Items() const { return items_; }
    // How many items take a place.
    size_t Count() const { return count_; }
    // Index of the first item whose row is in sight.
    int FirstVisible() const { return first_; }
    // The row objects in sight, top to bottom, and the item each shows (null for a list of data).
    std::vector<std::pair<Object*, Object*>> VisibleRows() const;
    ScrollRect* Scroll() const;

private:
    void CollectItems();
    void EnsurePool(int count);
    void Layout();
    void FollowFocus();
    int SlotOf(const Button* button, int& buttonIndex) const;
    bool Interactive() const { return !interactive || interactive(); }

    std::vector<Object*> items_;
    std::vector<Ref<Object>> pool_;
    std::vector<Object*> bound_;  // the item each pool row showed last
    std::vector<bool> shown_;     // whether each pool row shows an item now
    size_t count_ = 0;
    int first_ = 0;
    int inSight_ = 0;
    // The row slot and button that had the focus last frame, for following it off the edge.
    int focusSlot_ = -1;
    int focusButton_ = -1;
};

}  // namespace platform::ui
