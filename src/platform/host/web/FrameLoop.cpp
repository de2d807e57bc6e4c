// FrameLoop in the browser: emscripten's main loop on requestAnimationFrame. The frame function
// moves to the heap and stays there; the stack of the caller is given up (Run throws to the
// browser, as emscripten's simulated infinite loop does), so nothing after Run is reached.
#include "platform/host/FrameLoop.h"

#include <emscripten.h>

#include <memory>

namespace platform::host {

namespace {

void OneFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) emscripten_cancel_main_loop();
}

}  // namespace

void FrameLoop::Run(std::function<bool()> frame) {
    auto* kept = new std::function<bool()>(std::move(frame));  // lives as long as the page
    emscripten_set_main_loop_arg(OneFrame, kept, 0, 1);
}

bool FrameLoop::PacedByDisplay() { return true; }

}  // namespace platform::host
