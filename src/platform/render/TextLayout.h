// TextLayout: how a label's text falls into lines: a "\n" always starts a new line, and a line
// wider than the label's box breaks after its last space that fits, after a slash or a hyphen
// inside a word (a folder's path), between two CJK characters (those scripts set no spaces), or
// inside a word that alone is wider than the box. The width
// of a run of text comes from the caller (the renderer's fonts), so the rules are tested here
// with made-up metrics. Leaves out hyphenation and right-to-left scripts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

// The width of a run of valid UTF-8 text, in any unit the caller also uses for `maxWidth`.
using MeasureText = std::function<float(std::string_view)>;

// The lines of `text` (valid UTF-8) as they are set: no lines for an empty text, an empty line
// for each blank one. With `maxWidth` <= 0 only "\n" breaks. Spaces at a break are dropped.
std::vector<std::string> WrapLines(std::string_view text, float maxWidth, const MeasureText& measure);

}  // namespace platform::render
