// SongPicker on the desktop: none; the music folders are read as they are.
#include "platform/media/SongPicker.h"

namespace platform::media {

bool SongPicker::Open() { return false; }

}  // namespace platform::media
