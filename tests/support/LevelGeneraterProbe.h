// LevelGeneraterProbe: the note generator's running state as a test sets it up: a count of
// judged notes, or averages wiped between the cases of one table. The game itself never
// writes that state from outside.
#pragma once

#include "audio/LevelGenerater.h"

namespace spectrail {

struct LevelGeneraterProbe {
    static LevelGenerater::Running& State(LevelGenerater& generator) { return generator.running_; }
};

}  // namespace spectrail
