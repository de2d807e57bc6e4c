// MusicFolders: where the two volumes live on a desktop. The player's music folder comes from
// the desktop's user-dirs.dirs (XDG_MUSIC_DIR), else ~/Music; the songs that ship with the app
// sit beside its executable (build tree) or under share/APP/songs (installed). Depends on the
// environment and std::filesystem. Leaves out watching folders for changes.
#pragma once

#include <string>
#include <vector>

namespace platform::media {

class MusicFolders {
public:
    // The player's music folder, absolute; empty when no home folder is known.
    static std::string DefaultExternal();
    // XDG_MUSIC_DIR of a user-dirs.dirs text, with $HOME expanded; empty when the text has no
    // usable entry (none, relative, or the home folder itself, which means "not set").
    static std::string ParseUserDirs(const std::string& text, const std::string& home);
    // The player's music folders: the ones named for this run (the command line) in place of
    // the default, then the ones the settings add, each once.
    static std::vector<std::string> Choose(const std::vector<std::string>& named,
                                           const std::vector<std::string>& added);
    // The folder of songs that ship with the app named `app`; empty when there is none.
    static std::string Bundled(const std::string& app);
};

}  // namespace platform::media
