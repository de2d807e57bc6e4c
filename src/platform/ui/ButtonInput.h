// ButtonInput: brings the frame's input to the buttons on screen. A press and a release over
// the same button click it (mouse and touch alike, each finger on its own), and a press holds
// the button it went down on until that pointer lets go; the arrow keys,
// Tab and the d-pad move a visible focus between the buttons that can be clicked and take it,
// nearest in the direction pressed, and Return (a pad's A) clicks the focused one. Reads platform::Input
// and the canvases' objects; draws nothing (the renderer asks it which button has focus).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasLayout.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::ui {

class ButtonInput {
public:
    explicit ButtonInput(Engine& engine) : engine_(engine) {}

    // One frame's routing: presses, releases, focus moves and the focused button's press.
    void Route();

    // The buttons that can be clicked now (interactable, on an active object under a canvas),
    // in focus order: top to bottom, then left to right.
    std::vector<Button*> Reachable() const;
    // The topmost reachable button under a pixel, or none.
    Button* HitTest(glm::vec2 pixels) const;
    Button* Focused() const { return focused_.Get(); }
    void SetFocus(Button* button) { focused_ = button; }

    // The hit area of a button in points: its own size, else its Image's, else a default.
    static glm::vec2 HitSize(const Button& button);
    // The canvas sort order an object is drawn with (that of its nearest canvas), or none.
    static bool CanvasOrder(const Object& object, int& order);

private:
    struct Candidate {
        Button* button;
        PixelRect rect;
        int order;
    };
    using PointerKey = std::pair<PointerSource, int64_t>;
    std::vector<Candidate> Candidates() const;
    // The candidates the keys may focus.
    std::vector<Candidate> FocusCandidates() const;
    static std::vector<Button*> InReadingOrder(std::vector<Candidate> all);
    void RoutePointer(const PointerEvent& event);
    // The pointer's press is over: the button it went down on is let go of, with no click.
    void ReleasePointer(const PointerKey& key);
    void ReleaseAllButThePauses();
    void MoveFocus(glm::vec2 direction);
    void StepFocus();
    CanvasLayout Layout() const;

    Engine& engine_;
    Ref<Button> focused_;
    // The button a mouse or finger went down on, until it comes up.
    // Which button each pointer went down on (none: it went down beside every button).
    std::map<PointerKey, Ref<Button>> pressed_;
};

}  // namespace platform::ui
