/*
 * Defines the one static slot that I() reads and ClaimLanes() claims.
 */
#include "core/LaneInput.h"

namespace spectrail {

platform::SingletonSlot<LaneInput> LaneInput::slot_;

}  // namespace spectrail
