/*
 * Defines the one static slot behind I() and ClaimLevel().
 */
#include "core/LevelControl.h"

namespace spectrail {

platform::SingletonSlot<LevelControl> LevelControl::slot_;

}  // namespace spectrail
