// SongPicker in the browser: the page's SpectrailPage.pickSongs, when the page has one.
#include "platform/media/SongPicker.h"

#include <emscripten.h>

namespace platform::media {

namespace {
// clang-format off
EM_JS(int, spectrail_page_pick_songs, (), {
    if (typeof SpectrailPage !== 'undefined' && SpectrailPage.pickSongs) {
        SpectrailPage.pickSongs();
        return 1;
    }
    return 0;
});
// clang-format on
}  // namespace

bool SongPicker::Open() { return spectrail_page_pick_songs() != 0; }

}  // namespace platform::media
