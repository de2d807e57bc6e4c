/*
 * Defines the one slot that I() reads and ClaimRun() fills.
 */
#include "core/RunScore.h"

namespace spectrail {

platform::SingletonSlot<RunScore> RunScore::_i;

}  // namespace spectrail
