/*
 * Defines the static slot that I() reads and ClaimLanes() fills.
 */
#include "core/LaneInput.h"

namespace spectrail {

platform::SingletonSlot<LaneInput> LaneInput::_i;

}  // namespace spectrail
