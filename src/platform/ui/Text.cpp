// Text: repairs text that is not UTF-8 before it is kept, and refuses font sizes that are no
// size. Song names come from files of every origin, so the label is where bad bytes stop.
// Depends on the engine's log and the UTF-8 repair.
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {

void Text::SetText(std::string_view utf8) {
    // A display that writes its text every frame costs nothing while the text stays the same:
    // what is stored is already valid, so the same bytes need no repair and no new string.
    if (utf8 == text_) return;
    bool repaired = false;
    text_ = RepairUtf8(utf8, &repaired);
    if (repaired) Log::Write("Text is not valid UTF-8; showing it as \"" + text_ + "\"");
}

void Text::SetFontSize(float size) {
    if (!std::isfinite(size) || size <= 0.0f) {
        Log::Write("Font size " + std::to_string(size) + " is not a size; keeping " + std::to_string(fontSize_));
        return;
    }
    fontSize_ = size;
}

}  // namespace platform::ui
