// MenuShell: the app shell's part of the menu scene: the difficulty picker with the chart
// style beside it, the options and help buttons, the quit dialog (Escape and the window's close
// button), the options panel, the advertising manager (if the splash did not place it) and the
// fade-in. MenuScene calls Build once its own screens exist, so the dialogs can cover them.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class MenuShell {
public:
    static void Build(platform::Engine& engine);
};

}  // namespace spectrail
