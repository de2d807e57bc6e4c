// WidgetRects: where the interface objects of one name are on screen, for a page's test that
// taps them like a player would: each active object of that name under a canvas, with its
// rectangle (a button's hit area, else its image's size, else its label's rough box) and the
// texts of the labels in its subtree. Depends on the engine's objects and CanvasLayout; draws
// nothing and leaves out clipping by scroll views (a row scrolled away keeps its rectangle).
#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace platform::ui {

class WidgetRects {
public:
    // A JSON array of {x, y, w, h, text}: the rectangles in the window's pixels divided by
    // `pixelsPerUnit` (the page's device pixels per CSS pixel), top-left origin; [] for none.
    static std::string Json(Engine& engine, std::string_view name, float pixelsPerUnit);
    // Every shown object under a canvas, in the window's pixels: {"screen": [w, h], "widgets":
    // [{name, x, y, w, h, text}, ...]}, for a desktop window test that checks a whole screen.
    static std::string AllJson(Engine& engine);
};

}  // namespace platform::ui
