// StoragePermission for the current data folder on the desktop: the answer the player gave in
// the game's own consent dialog, kept in the folder.
#include "platform/media/StoragePermission.h"

#include "platform/storage/DataFolder.h"

namespace platform::media {

bool StoragePermission::Granted() { return Granted(storage::DataFolder::Path()); }

bool StoragePermission::Record(bool granted) { return Record(storage::DataFolder::Path(), granted); }

}  // namespace platform::media
