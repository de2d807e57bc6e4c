// Canvas: marks the root of a screen-space interface. Everything below its object is drawn
// flat over the scene, canvases in rising sort order (higher on top). Layout and scaling to
// the window are the renderer's.
#pragma once

#include "platform/engine/Component.h"

namespace platform::ui {

class Canvas : public Component {
public:
    void SetSortOrder(int order) { sortOrder_ = order; }
    int SortOrder() const { return sortOrder_; }

private:
    int sortOrder_ = 0;
};

}  // namespace platform::ui
