// AddedFiles: songs the player handed to the host since the last look (the web page's file
// picker and drag and drop copy them into the music folder, then call
// app_web_files_added). The game rescans when there are any. The desktop has no such
// hand-over: its player copies files into the music folder, and the next start reads them.
#pragma once

namespace platform::media {

class AddedFiles {
public:
    // How many files arrived since the last call (0 on the desktop); main thread.
    static int TakeCount();
};

}  // namespace platform::media
