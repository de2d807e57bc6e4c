// VortelURL: a button that opens a fixed address (the game's own help page) in the desktop's
// browser through the engine's URL opener service. A failure to open writes one log line and
// hands over to onFailed. The address is the scene's.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"

namespace spectrail {

class VortelURL : public platform::Behaviour {
public:
    std::string url;
    // What follows a failure to open (after its log line): the menu shows the page itself.
    std::function<void()> onFailed;

    void OpenURL();
};

}  // namespace spectrail
