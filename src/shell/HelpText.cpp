// HelpText: one pass over the page, tag by tag.
#include "shell/HelpText.h"

#include <cctype>

namespace spectrail {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "h2" of "<h2 class=x>", "/p" of "</p>".
std::string TagName(const std::string& tag) {
    size_t end = 0;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    std::string name = Lower(tag.substr(0, end));
    // A self-closed "<br/>" arrives here as "br/" and becomes "br", while the leading slash of
    // "/p" stays to mark a closing tag.
    if (!name.empty() && name.back() == '/') name.pop_back();
    return name;
}

bool IsBlock(const std::string& name) {
    static const char* const blocks[] = {"p",  "div", "br", "li", "ul", "ol", "tr", "table",
                                         "h1", "h2",  "h3", "h4", "dt", "dd", "pre"};
    // Closing tags count as blocks too, so text after "</p>" starts on a fresh line even when no
    // new block opens.
    const std::string bare = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    for (const char* b : blocks) {
        if (bare == b) return true;
    }
    return false;
}

// Adds text with runs of white space as one space, never at a line's start.
void AddText(std::string& page, const std::string& text) {
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!page.empty() && page.back() != ' ' && page.back() != '\n') page.push_back(' ');
            continue;
        }
        page.push_back(c);
    }
}

// Spaces go first so that the finished line does not end in one. A page already at a line start
// gets nothing more: "</p><p>" makes one break, not two.
void NewLine(std::string& page) {
    while (!page.empty() && page.back() == ' ') page.pop_back();
    if (!page.empty() && page.back() != '\n') page.push_back('\n');
}

std::string Decoded(std::string text) {
    static const struct {
        const char* name;
        const char* text;
    } names[] = {{"&lt;", "<"},        {"&gt;", ">"},         {"&quot;", "\""},      {"&#39;", "'"},
                 {"&nbsp;", " "},      {"&rarr;", "\u2192"},  {"&larr;", "\u2190"},  {"&uarr;", "\u2191"},
                 {"&darr;", "\u2193"}, {"&mdash;", "\u2014"}, {"&ndash;", "\u2013"}, {"&hellip;", "\u2026"},
                 {"&amp;", "&"}};
    // The ampersand entry must stay last: "&amp;lt;" becomes the literal "&lt;", and decoding
    // ampersands earlier would turn it into "<".
    for (const auto& n : names) {
        const std::string from = n.name;
        // Searching on from at + 1 steps past the character just put in, so "&amp;amp;" yields
        // "&amp;" and is not decoded again.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), n.text);
    }
    return text;
}

std::string Trimmed(std::string page) {
    while (!page.empty() && (page.back() == '\n' || page.back() == ' ')) page.pop_back();
    size_t start = 0;
    while (start < page.size() && (page[start] == '\n' || page[start] == ' ')) ++start;
    return page.substr(start);
}

}  // namespace

// Takes the text up to the next tag, then the tag itself, and writes to the last page until a
// heading starts another.
std::vector<std::string> HelpText::Pages(const std::string& html) {
    std::vector<std::string> pages(1);
    size_t at = 0;
    std::string skipping;  // "script" or "style" while inside one
    while (at < html.size()) {
        const size_t open = html.find('<', at);
        const std::string text = html.substr(at, open == std::string::npos ? std::string::npos : open - at);
        // Decoding comes before AddText so that a space from "&nbsp;" collapses with its
        // neighbours.
        if (skipping.empty()) AddText(pages.back(), Decoded(text));
        if (open == std::string::npos) break;
        const size_t close = html.find('>', open);
        if (close == std::string::npos) break;
        const std::string name = TagName(html.substr(open + 1, close - open - 1));
        at = close + 1;
        if (name == "script" || name == "style" || name == "title") skipping = name;
        // The opening tag itself ends up here too, and only the matching closing tag lets text
        // through again.
        if (!skipping.empty()) {
            if (name == "/" + skipping) skipping.clear();
            continue;
        }
        if (name == "h1" || name == "h2") pages.emplace_back();
        if (IsBlock(name)) NewLine(pages.back());
        // Must follow NewLine, so that the bullet opens the item's own line.
        if (name == "li") pages.back() += "\u2022 ";
        // The first cell of a row follows the break from "tr" and gets no gap; a cell after other
        // text on the line is set off by two spaces.
        if (name == "td" && !pages.back().empty() && pages.back().back() != '\n') pages.back() += "  ";
    }
    std::vector<std::string> out;
    for (std::string& page : pages) {
        page = Trimmed(std::move(page));
        if (!page.empty()) out.push_back(std::move(page));
    }
    return out;
}

}  // namespace spectrail
