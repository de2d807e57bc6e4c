// FrameLoop on the desktop: the frames run back to back; the host paces them.
#include "platform/host/FrameLoop.h"

namespace platform::host {

void FrameLoop::Run(std::function<bool()> frame) {
    while (frame()) {}
}

bool FrameLoop::PacedByDisplay() { return false; }

}  // namespace platform::host
