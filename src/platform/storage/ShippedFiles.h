// ShippedFiles: finds a file that ships with the app (the help page, its icon) by its path under
// the app's share folder: the folder an environment variable names, the install's share/NAME
// beside the binary's folder, else the source tree's assets/ for a build that was never
// installed. The app names its folder and variable once at start-up. Depends on SDL for the
// binary's folder.
#pragma once

#include <optional>
#include <string>

namespace platform::storage {

class ShippedFiles {
public:
    // The app's folder under share/ and the variable that overrides it; until then only the
    // source tree's assets are searched.
    static void Configure(std::string folderName, std::string envVar);
    // The full path of the first existing candidate, or none.
    static std::optional<std::string> Find(const std::string& relative);
};

}  // namespace platform::storage
