// TextLayout: breaks a label's text into lines, greedily: each line takes as many pieces (a word
// with its spaces, a part of a path, or one CJK character) as fit, and a piece wider than the whole box is cut
// between its characters. Depends on the standard library only.
#include "platform/render/TextLayout.h"

namespace platform::render {

namespace {

// Bytes in the UTF-8 sequence that starts with `lead` (the text is valid UTF-8).
size_t SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

char32_t Decode(std::string_view s, size_t at, size_t n) {
    const auto lead = static_cast<unsigned char>(s[at]);
    char32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (size_t k = 1; k < n && at + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return cp;
}

// Chinese, Japanese and Korean text may break between any two of its characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The paragraph in pieces that a line may end after: a word with the spaces that follow it, one
// CJK character (with the spaces after it), or a part of a word up to a slash or a hyphen inside
// it (a folder's path, a compound name; a minus sign before a number is not inside a word).
std::vector<std::string_view> Pieces(std::string_view paragraph) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    bool inSpaces = false;
    char32_t previous = U' ';
    for (size_t i = 0; i < paragraph.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(paragraph[i]));
        const char32_t cp = Decode(paragraph, i, n);
        if (cp == U' ') {
            inSpaces = true;
        } else if ((inSpaces || BreaksAnywhere(cp)) && i > start) {
            pieces.push_back(paragraph.substr(start, i - start));
            start = i;
            inSpaces = false;
        }
        i += n;
        // A CJK character is a piece of its own: what follows it starts a new one.
        if (BreaksAnywhere(cp)) inSpaces = true;
        if ((cp == U'/' || cp == U'-') && previous != U' ') inSpaces = true;
        previous = cp;
    }
    if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
    return pieces;
}

class LineBreaker {
public:
    LineBreaker(float maxWidth, const MeasureText& measure, std::vector<std::string>& out)
        : maxWidth_(maxWidth), measure_(measure), out_(out) {}

    void Add(std::string_view piece) {
        if (!line_.empty() && Fits(line_ + std::string(piece))) {
            line_ += piece;
            return;
        }
        if (!line_.empty()) Flush();
        if (Fits(std::string(piece))) {
            line_ = piece;
        } else {
            Cut(piece);
        }
    }

    void Flush() {
        out_.emplace_back(TrimEnd(line_));
        line_.clear();
    }

private:
    bool Fits(const std::string& candidate) const { return measure_(TrimEnd(candidate)) <= maxWidth_; }

    // A word wider than the box goes over as many lines as it needs, a character at least each.
    void Cut(std::string_view piece) {
        for (size_t i = 0; i < piece.size();) {
            const size_t n = SequenceLength(static_cast<unsigned char>(piece[i]));
            const std::string_view character = piece.substr(i, n);
            if (!line_.empty() && !Fits(line_ + std::string(character))) Flush();
            line_ += character;
            i += n;
        }
    }

    float maxWidth_;
    const MeasureText& measure_;
    std::vector<std::string>& out_;
    std::string line_;
};

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth <= 0.0f || measure(TrimEnd(paragraph)) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            LineBreaker breaker(maxWidth, measure, lines);
            for (std::string_view piece : Pieces(paragraph)) breaker.Add(piece);
            breaker.Flush();
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace platform::render
