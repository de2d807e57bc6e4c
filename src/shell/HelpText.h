// HelpText: the game's help page (our own small HTML file) as plain text in pages, one a
// heading, for the panel that shows it where no browser can. Depends on nothing. Leaves out
// everything an HTML page may hold beyond headings, paragraphs, lists, line breaks, tables and
// the common character names (arrows and dashes among them): the page is ours.
#pragma once

#include <string>
#include <vector>

namespace spectrail {

class HelpText {
public:
    // The page's text cut before every <h1> and <h2>: tags dropped, blocks and list items on
    // lines of their own (items led by a bullet), runs of white space one space, the scripts
    // and styles left out. Empty pages are dropped.
    static std::vector<std::string> Pages(const std::string& html);
};

}  // namespace spectrail
