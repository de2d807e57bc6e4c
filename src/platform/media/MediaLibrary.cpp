/*
 * Runs one background scan at a time and takes over its result lazily: no callback fires at the
 * end, the next call that reaches Collect notices it. The scanner stays after finishing, so its
 * counts remain readable until another scan replaces it. Nothing here locks, so calls belong on
 * one thread.
 */
#include "platform/media/MediaLibrary.h"

#include "platform/media/MediaStore.h"

namespace platform::media {

MediaLibrary::MediaLibrary(std::string dataFolder, std::vector<std::string> external, std::string internal)
    : dataFolder_(std::move(dataFolder)), external_(std::move(external)), internal_(std::move(internal)) {
    // File names are appended directly; an empty folder stays empty, giving relative paths instead
    // of ones under "/".
    if (!dataFolder_.empty() && dataFolder_.back() != '/') dataFolder_ += '/';
}

MediaLibrary::~MediaLibrary() { Wait(); }

MediaScanner::Options MediaLibrary::ScanOptions(bool readExternal) const {
    MediaScanner::Options options;
    options.indexPath = dataFolder_ + MediaStore::INDEX_FILE;
    options.coverFolder = dataFolder_ + MediaStore::COVER_FOLDER;
    // Without the player's leave the external volume is not walked, and keeps what it had.
    if (readExternal) options.volumes.push_back({MediaStore::EXTERNAL, external_});
    std::vector<std::string> internal;
    if (!internal_.empty()) internal.push_back(internal_);
    // Listed even without folders: the scan then finds nothing and drops the volume's old rows.
    options.volumes.push_back({MediaStore::INTERNAL, internal});
    return options;
}

void MediaLibrary::StartScan(bool readExternal) {
    if (Scanning()) return;
    // Takes a finished scan's report before its scanner is replaced, or that generation step would
    // be lost.
    Collect();
    scanner_ = std::make_unique<MediaScanner>(ScanOptions(readExternal));
    collected_ = false;
    scanner_->Start();
}

bool MediaLibrary::Scanning() const { return scanner_ && scanner_->Running(); }

int MediaLibrary::Done() const { return scanner_ ? scanner_->Done() : 0; }

int MediaLibrary::Found() const { return scanner_ ? scanner_->Found() : 0; }

void MediaLibrary::Collect() {
    if (collected_ || !scanner_ || scanner_->Running()) return;
    // The scan is over, so this only joins its thread.
    last_ = scanner_->Wait();
    collected_ = true;
    ++generation_;
}

uint64_t MediaLibrary::Generation() {
    Collect();
    return generation_;
}

MediaScanner::Report MediaLibrary::LastReport() {
    Collect();
    return last_;
}

void MediaLibrary::Wait() {
    if (scanner_) scanner_->Wait();
    Collect();
}

}  // namespace platform::media
