// FrameLoop: runs a windowed game's frames until the frame function says stop. On the
// desktop a plain loop on the calling thread, returning when it stops; in the browser the page's
// animation frames call it (a page must return to the browser between frames), so Run never
// returns there and whatever the frame function needs must live on the heap it owns.
// Leaves out the frame's own work: Host::Step does that.
#pragma once

#include <functional>

namespace platform::host {

class FrameLoop {
public:
    // `frame` runs once per frame; false stops the loop.
    static void Run(std::function<bool()> frame);
    // True where the display's own refresh calls the frames, so the host must not sleep to pace them.
    static bool PacedByDisplay();
};

}  // namespace platform::host
