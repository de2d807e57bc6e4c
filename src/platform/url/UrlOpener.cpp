/*
 * Chooses the backend once: SDL when there is a window, otherwise an opener that refuses
 * addresses.
 */
#include "platform/url/UrlOpener.h"

#include "platform/url/null/NullUrlOpener.h"
#include "platform/url/sdl/SdlUrlOpener.h"

namespace platform::url {

std::unique_ptr<UrlOpener> UrlOpener::Open(bool withWindow) {
    if (withWindow) return std::make_unique<SdlUrlOpener>();
    return std::make_unique<NullUrlOpener>();
}

}  // namespace platform::url
