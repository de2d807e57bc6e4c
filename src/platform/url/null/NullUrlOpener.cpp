/*
 * Copies kReason into error and returns false, whatever the address.
 */
#include "platform/url/null/NullUrlOpener.h"

namespace platform::url {

bool NullUrlOpener::OpenUrl(const std::string&, std::string& error) {
    error = kReason;
    return false;
}

}  // namespace platform::url
