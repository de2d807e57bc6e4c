// FolderLock in the browser: the page owns the data folder through a Web Lock it takes before
// the game starts (a second tab never starts the game and says so), and tells the game with
// Module.ownsData. Here that flag is the lock: Busy without it. Nothing is written to the folder.
#include "platform/storage/FolderLock.h"

#include <emscripten.h>

namespace platform::storage {

namespace {
// clang-format off
EM_JS(int, app_owns_data, (), { return (typeof Module !== 'undefined' && Module.ownsData === true) ? 1 : 0; });
// clang-format on
// Any valid number marks the lock held; there is no file behind it, so nothing is closed.
constexpr int PAGE_LOCK = 0;
int KeepOpen(int) { return 0; }
}  // namespace

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string&, std::chrono::milliseconds) {
    Release();
    if (!app_owns_data()) {
        detail_ = "another tab";
        return Result::Busy;
    }
    file_ = FileDescriptor(PAGE_LOCK, &KeepOpen);
    return Result::Acquired;
}

void FolderLock::Release() { file_ = FileDescriptor(); }

}  // namespace platform::storage
