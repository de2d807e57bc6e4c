/*
 * Holds the one slot that claiming and looking up share.
 */
#include "core/RunScore.h"

namespace spectrail {

platform::SingletonSlot<RunScore> RunScore::slot_;

}  // namespace spectrail
