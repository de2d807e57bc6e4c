// StoragePermission for the current data folder in the browser: the page reads no folder of the
// device; the songs it holds are the ones the player chose in the file picker, and that choice
// is the consent. So the music folder is always granted; an answer is still kept.
#include "platform/media/StoragePermission.h"

#include "platform/storage/DataFolder.h"

namespace platform::media {

bool StoragePermission::Granted() { return true; }

bool StoragePermission::Record(bool granted) { return Record(storage::DataFolder::Path(), granted); }

}  // namespace platform::media
