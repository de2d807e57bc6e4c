// DataFolderSession: folder first, then the lock, then the log file, so that a copy turned
// away never writes into the owner's log, and the first run into a new folder keeps every line.
// Leaves out moving data between folders and asking the owner to hand over.
#include "app/DataFolderSession.h"

#include "app/ExitCode.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"

namespace spectrail::app {

namespace {

using platform::Log;
using platform::storage::DataFolder;
using platform::storage::FileSystem;
using platform::storage::FolderLock;

const char* const APP_NAME = "Spectrail";
const char* const DATA_ENV = "SPECTRAIL_DATA";
const char* const LOG_FILE = "log.txt";

std::string BusyLine(const std::string& folder, const std::string& owner) {
    std::string line = "Another copy of Spectrail is using the data folder " + folder;
    if (!owner.empty()) line += " (process " + owner + ")";
    return line;
}

}  // namespace

DataFolderSession::~DataFolderSession() {
    if (logAttached_) Log::DetachFile();
    lock_.Release();
    // The throwaway folder member goes last and takes the folder with it.
}

int DataFolderSession::Resolve(const DataFolderRequest& request, std::string& path) {
    if (request.folder) {
        if (request.folder->empty()) {
            Log::Write("--data needs a folder name, not an empty one");
            return ExitCode::BAD_WORDS;
        }
        if (!FileSystem::CreateDirectories(*request.folder)) {
            Log::Write("Cannot create the data folder " + *request.folder);
            return ExitCode::UNUSABLE;
        }
        DataFolder::Set(*request.folder);
    } else if (request.throwawayWhenNone) {
        if (!throwaway_.Create("spectrail-")) {
            Log::Write("Could not make a throwaway data folder");
            return ExitCode::UNUSABLE;
        }
        DataFolder::Set(throwaway_.Path());
    } else if (!DataFolder::Init(APP_NAME, APP_NAME, DATA_ENV)) {
        return ExitCode::UNUSABLE;  // Init has logged why
    }
    path = DataFolder::Path();
    return ExitCode::OK;
}

int DataFolderSession::Open(const DataFolderRequest& request) {
    std::string path;
    if (const int code = Resolve(request, path); code != ExitCode::OK) return code;
    switch (lock_.Acquire(path, request.wait)) {
        case FolderLock::Result::Acquired:
            break;
        case FolderLock::Result::ReadOnly:
            // The records can still be read and played; a save then fails as on a full disk.
            // Nothing is cleaned up or logged there: this copy can change nothing in the folder.
            Log::Write("The data folder " + path + " cannot be written (" + lock_.Detail() +
                       "): nothing will be saved there");
            return ExitCode::OK;
        case FolderLock::Result::Busy:
            Log::Write(BusyLine(path, lock_.Detail()));
            DataFolder::Set("");
            return ExitCode::FOLDER_BUSY;
        case FolderLock::Result::Failed:
            Log::Write("Cannot lock the data folder " + path + ": " + lock_.Detail());
            DataFolder::Set("");
            return ExitCode::UNUSABLE;
    }
    // Now the only writer here: what an earlier copy's cut-short save left behind can go.
    FileSystem::RemoveLeftoverTemporaries(path);
    logAttached_ = Log::AttachFile(path + LOG_FILE);
    if (!logAttached_) Log::Write("Cannot open the log file in " + path + "; logging to stderr only");
    return ExitCode::OK;
}

}  // namespace spectrail::app
