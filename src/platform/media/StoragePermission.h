// StoragePermission: whether the player let the app read their music folders, kept in the data
// folder so the question is asked once, as a phone keeps an app's permissions. Depends on the
// data folder, FileSystem and the log; nlohmann/json inside the .cpp. Leaves out asking: the
// game shows its own consent dialog and records the answer here.
#pragma once

#include <string>

namespace platform::media {

class StoragePermission {
public:
    static constexpr const char* FILE_NAME = "permissions.json";

    // The answer kept in `dataFolder` (with its trailing '/'): true only after a recorded yes.
    // A missing or unreadable file means "not granted yet".
    static bool Granted(const std::string& dataFolder);
    // Records the player's answer. False (one log line) when it could not be written.
    static bool Record(const std::string& dataFolder, bool granted);

    // The same for the current data folder.
    static bool Granted();
    static bool Record(bool granted);
};

}  // namespace platform::media
