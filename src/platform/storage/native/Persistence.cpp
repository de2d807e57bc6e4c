// Persistence on the desktop: a synced file is on the disk already.
#include "platform/storage/Persistence.h"

namespace platform::storage {

void Persistence::Saved() {}

}  // namespace platform::storage
