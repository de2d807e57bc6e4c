// Relayout: compares the window's size with the one last arranged for, once a frame.
#include "platform/ui/Relayout.h"

#include "platform/engine/Engine.h"

namespace platform::ui {

void Relayout::Awake() {
    // The screen was built for the window as it is now; a turn before the first frame still counts.
    if (arrangedFor_ == glm::vec2(0.0f)) arrangedFor_ = GetEngine().GetInput().ScreenSize();
    SetUpdatesWhilePaused(true);
    Follow();
}

void Relayout::Follow() {
    const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
    if (screen == arrangedFor_ || screen.x <= 0.0f || screen.y <= 0.0f) return;
    arrangedFor_ = screen;
    if (arrange) arrange(screen);
}

}  // namespace platform::ui
