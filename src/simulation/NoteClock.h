// NoteClock: the clock every note time stamp is written and judged in: the real time since
// start-up as the note generator reads it.
#pragma once

namespace spectrail {

class NoteClock {
public:
    static float Now();
};

}  // namespace spectrail
