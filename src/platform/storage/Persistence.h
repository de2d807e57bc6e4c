// Persistence: tells the host that files were saved and must outlive the process. On the
// desktop the disk already has them once written and synced: nothing to do. In the browser the
// files live in memory over IndexedDB, and only a flush (FS.syncfs) puts them there.
// Leaves out the saving itself: FileSystem, the settings and the media index do that.
#pragma once

namespace platform::storage {

class Persistence {
public:
    // Something was saved; may be called from any thread, as often as saves happen (flushes
    // that overlap are folded into one more).
    static void Saved();
};

}  // namespace platform::storage
