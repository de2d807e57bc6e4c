// MediaLibrary: the running app's media index as an engine service: which folders make the
// two volumes, where the index and covers live, and the one background scan that fills it.
// The app provides it; the game finds it by type to start a scan and show its progress.
// Depends on MediaScanner and the data folder. Leaves out the permission: callers decide
// whether the player's folders may be read and say so to StartScan.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MediaScanner.h"

namespace platform::media {

class MediaLibrary {
public:
    // `external`: the player's music folders; `internal`: the folder of songs that ship with
    // the app (may be empty). The index and covers go into `dataFolder`.
    MediaLibrary(std::string dataFolder, std::vector<std::string> external, std::string internal);
    ~MediaLibrary();

    // Starts a background scan of the internal volume, and of the external one when
    // `readExternal` (the player allowed it); a scan already running goes on instead.
    void StartScan(bool readExternal);
    bool Scanning() const;
    int Done() const;
    int Found() const;
    // Grows by one when a scan ends, so a list built before it can tell it is stale.
    uint64_t Generation();
    // The last finished scan's report.
    MediaScanner::Report LastReport();
    // Waits for a running scan.
    void Wait();

    const std::vector<std::string>& ExternalFolders() const { return external_; }
    const std::string& InternalFolder() const { return internal_; }
    MediaScanner::Options ScanOptions(bool readExternal) const;

private:
    void Collect();

    std::string dataFolder_;
    std::vector<std::string> external_;
    std::string internal_;
    std::unique_ptr<MediaScanner> scanner_;
    bool collected_ = true;
    uint64_t generation_ = 0;
    MediaScanner::Report last_;
};

}  // namespace platform::media
