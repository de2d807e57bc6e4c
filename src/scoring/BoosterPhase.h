// BoosterPhase: the score multiplier's steps. ZERO is the phase without a multiplier (x1),
// and TREE is the x3 phase.
#pragma once

#include <cstdint>

namespace spectrail {

enum class BoosterPhase : int32_t { ZERO = 0, TWO = 1, TREE = 2, FOUR = 3, EIGHT = 4 };

}  // namespace spectrail
