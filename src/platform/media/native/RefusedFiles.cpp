// RefusedFiles on the desktop: the player's files stay where they are.
#include "platform/media/RefusedFiles.h"

namespace platform::media {

bool RefusedFiles::Removes() { return false; }

void RefusedFiles::Unreadable(const std::string&) {}

void RefusedFiles::NotAudio(const std::string&) {}

}  // namespace platform::media
