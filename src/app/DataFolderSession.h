// DataFolderSession: the ONE way a command opens the app's data folder. Every command that
// reads or writes it (simulate --data, play, library, the full game) goes through here, so that
// one copy of the game owns the folder at a time and the folder's log file misses no line.
// Depends on platform/storage (DataFolder, FolderLock, ThrowawayFolder) and the log.
//
//     DataFolderSession session;  // declared before anything that uses the folder
//     if (const int code = session.Open(request); code != ExitCode::OK) return code;
//     ... run; records go to DataFolder::Path() ...  // the session lets go when it ends
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/storage/FolderLock.h"
#include "platform/storage/ThrowawayFolder.h"

namespace spectrail::app {

struct DataFolderRequest {
    // The folder the player named (--data DIR), created when missing. An empty name is refused:
    // it would scatter the data into the working folder.
    std::optional<std::string> folder;
    // With no folder named: true plays in a throwaway folder that is removed at the end, also on
    // SIGINT and SIGTERM (headless commands); false takes $SPECTRAIL_DATA or the player's own
    // data folder (the game in its window, the library commands).
    bool throwawayWhenNone = false;
    // How long to wait for another copy to let go. The windowed game starts at once or says
    // why not; batch runs wait BATCH_WAIT, long enough for another run's save to finish.
    std::chrono::milliseconds wait{0};
};

class DataFolderSession {
public:
    static constexpr std::chrono::seconds BATCH_WAIT{5};

    DataFolderSession() = default;
    // Detaches the log file, lets go of the folder and removes a throwaway folder.
    ~DataFolderSession();
    DataFolderSession(const DataFolderSession&) = delete;
    DataFolderSession& operator=(const DataFolderSession&) = delete;

    // Resolves and creates the folder, makes this copy its only owner, points DataFolder at it
    // and attaches the log file there. Returns ExitCode::OK, or the command's exit code after one
    // line on stderr: BAD_WORDS (empty name), FOLDER_BUSY (another copy owns it; the line says
    // so), UNUSABLE (the folder cannot be made or locked, or its lock file is a link or no file).
    // A folder that cannot be written (a read-only disk) is opened for reading with one line;
    // the command's saves then fail as they would on a full disk (NOT_SAVED).
    int Open(const DataFolderRequest& request);

private:
    int Resolve(const DataFolderRequest& request, std::string& path);

    platform::storage::ThrowawayFolder throwaway_;
    platform::storage::FolderLock lock_;
    bool logAttached_ = false;
};

}  // namespace spectrail::app
