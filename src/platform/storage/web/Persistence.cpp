// Persistence in the browser: asks the page's main thread (where the file system lives) to
// flush to IndexedDB through Module.appFlush, defined in storage.pre.js beside this file.
#include "platform/storage/Persistence.h"

#include <emscripten.h>

namespace platform::storage {

void Persistence::Saved() {
    // clang-format off
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.appFlush) Module.appFlush();
    });
    // clang-format on
}

}  // namespace platform::storage
