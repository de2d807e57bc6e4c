// The music folder that scripts/make-media-fixtures.sh makes at build time, and a fresh copy of
// it per test, so a test may change or delete files without touching the others' folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/TempFolder.h"

namespace media_test {

inline std::string FixtureFolder() { return std::string(SPECTRAIL_BINARY_DIR) + "/fixtures/media/"; }

inline std::string Fixture(const std::string& name) { return FixtureFolder() + name; }

// Copies the whole fixture folder to `folder` + "music/" and returns that path (with '/').
inline std::string CopyFixtures(const TempFolder& folder) {
    const std::string music = folder.Path() + "music/";
    std::filesystem::copy(FixtureFolder(), music, std::filesystem::copy_options::recursive);
    return music;
}

}  // namespace media_test
