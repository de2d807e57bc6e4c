// Text3D: a text label placed in the 3D scene at its object's world position, turned and
// scaled with it. The font size still counts in points; worldUnitsPerPoint says how large a
// point is in the scene, so the renderer can size the glyphs. No billboarding is implied.
#pragma once

#include "platform/ui/Text.h"

namespace platform::ui {

class Text3D : public Text {
public:
    bool InWorld() const override { return true; }

    // Sizes of zero, below zero or not a number are logged and the old size is kept.
    void SetWorldUnitsPerPoint(float units);
    float WorldUnitsPerPoint() const { return worldUnitsPerPoint_; }

private:
    // A 36-point label stands about a third of a world unit high: the height of a note.
    float worldUnitsPerPoint_ = 0.01f;
};

}  // namespace platform::ui
