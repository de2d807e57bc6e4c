// VortelURL: a button that opens a fixed address (the game's own help page) in the desktop's
// browser through the engine's URL opener service. A failure to open writes one log line and
// nothing else happens. The address is the scene's.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace spectrail {

class VortelURL : public platform::Behaviour {
public:
    std::string url;

    void OpenURL();
};

}  // namespace spectrail
