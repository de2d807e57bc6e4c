// ShippedFiles: finds a file that ships with the app (the help page, the songs that come with
// it) by its path under the app's share folder: $SPECTRAIL_SHARE when set, the install's
// share/spectrail beside the binary's folder, else the source tree's assets/ for a build that
// was never installed. Depends on SDL for the binary's folder.
#pragma once

#include <optional>
#include <string>

namespace platform::storage {

class ShippedFiles {
public:
    static constexpr const char* ENV = "SPECTRAIL_SHARE";
    // The full path of the first existing candidate, or none.
    static std::optional<std::string> Find(const std::string& relative);
};

}  // namespace platform::storage
