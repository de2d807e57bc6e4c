// AddedFiles on the desktop: nothing is ever handed over.
#include "platform/media/AddedFiles.h"

namespace platform::media {

int AddedFiles::TakeCount() { return 0; }

}  // namespace platform::media
