/*
 * Gives the slot that ClaimLevel() fills and I() reads its single definition.
 */
#include "core/LevelControl.h"

namespace spectrail {

platform::SingletonSlot<LevelControl> LevelControl::_i;

}  // namespace spectrail
