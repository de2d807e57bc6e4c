// AddedFiles in the browser: the page calls the exported app_web_files_added(count) once
// the chosen files are in /data/Music and flushed; the count waits here for the next frame.
#include "platform/media/AddedFiles.h"

#include <emscripten.h>

#include <atomic>

namespace {
std::atomic<int> pending{0};
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void app_web_files_added(int count) {
    if (count > 0) pending.fetch_add(count);
}

namespace platform::media {

int AddedFiles::TakeCount() { return pending.exchange(0); }

}  // namespace platform::media
