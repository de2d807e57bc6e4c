// LibraryCommand: `spectrail library scan [--music DIR]...` fills the media index from the
// player's music folders and the songs that ship with the game, with progress on stderr and a
// JSON summary on stdout; `spectrail library songs [--json]` prints what the album browser
// would list. Both take --data DIR (else $SPECTRAIL_DATA or the player's data folder).
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class LibraryCommand {
public:
    static int Run(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace spectrail::app
