// SongPicker in the browser: the page's AppPage.pickSongs, when the page has one.
#include "platform/media/SongPicker.h"

#include <emscripten.h>

namespace platform::media {

namespace {
// clang-format off
EM_JS(int, app_page_pick_songs, (), {
    if (typeof AppPage !== 'undefined' && AppPage.pickSongs) {
        AppPage.pickSongs();
        return 1;
    }
    return 0;
});
// clang-format on
}  // namespace

bool SongPicker::Open() { return app_page_pick_songs() != 0; }

}  // namespace platform::media
