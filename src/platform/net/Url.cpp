/*
 * Converts between paths and addresses so that a file name survives the trip. Absolute encodes a
 * path onto the loopback host, LoopbackToFile swaps the prefix and leaves the encoding alone, and
 * FilePath strips host, query and fragment before decoding. The path /a b.png travels as
 * /a%20b.png and comes out as /a b.png again, which holds only while Decode undoes exactly what
 * EncodePath does.
 */
#include "platform/net/Url.h"

#include <cctype>
#include <filesystem>

namespace platform::net {

namespace {

bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Characters a path segment may hold unescaped besides the unreserved ones. "%" is not among
// them: a literal percent in a file name must not read as an escape later.
bool IsPathSafe(unsigned char c) {
    switch (c) {
        case '/':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
            return true;
        default:
            return false;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold for
        // bytes from 0x80 up, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// True for "scheme://...": only then is the text an address and not a path with a colon.
bool HasScheme(std::string_view text) {
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string Url::Absolute(std::string_view urlOrPath) {
    if (HasScheme(urlOrPath)) return std::string(urlOrPath);
    std::string path(urlOrPath);
    if (path.empty() || path.front() != '/') {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
        if (!ec) path = absolute.string();
    }
    return std::string(LOOPBACK_PREFIX) + EncodePath(path);
}

std::string Url::LoopbackToFile(std::string_view absoluteUrl) {
    const std::string_view prefix = LOOPBACK_PREFIX;
    if (absoluteUrl.size() < prefix.size() || !EqualsIgnoreCase(absoluteUrl.substr(0, prefix.size()), prefix)) {
        return std::string(absoluteUrl);
    }
    const std::string_view rest = absoluteUrl.substr(prefix.size());
    // "http://localhostile/..." names another host and "http://localhost:8080/..." a server:
    // only the bare loopback host that a path was given is replaced.
    if (!rest.empty() && rest.front() != '/') return std::string(absoluteUrl);
    // rest is already percent-encoded and must not be encoded again, or %20 would become %2520.
    return std::string(FILE_PREFIX) + std::string(rest);
}

std::string Url::EncodePath(std::string_view path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || IsPathSafe(c)) {
            out += ch;
        } else {
            out += '%';
            // High four bits, then low four: a space, 0x20, gives %20, and the two bytes C3 A9 of
            // a UTF-8 letter give %C3%A9.
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

// On false, out keeps what was decoded before the bad escape, so callers must go by the return
// value.
bool Url::Decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for %4 at i = 0, 2 >= 2 fails the decode, while
        // %41 passes and gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size()) return false;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        const char decoded = static_cast<char>(hi * 16 + lo);
        if (decoded == '\0') return false;
        out += decoded;
        // Skips the two digits; the loop's own step skips the percent sign. Decoded text is not
        // scanned again, so %2541 gives %41.
        i += 2;
    }
    return true;
}

std::string Url::Scheme(std::string_view url) {
    if (!HasScheme(url)) return {};
    std::string scheme(url.substr(0, url.find("://")));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool Url::FilePath(std::string_view fileUrl, std::string& path, std::string& error) {
    path.clear();
    if (Scheme(fileUrl) != "file") {
        error = "not a file address";
        return false;
    }
    std::string_view rest = fileUrl.substr(fileUrl.find("://") + 3);
    // The query and the fragment address parts of a resource, never a file of their own.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // With no slash, substr takes the whole rest as the host, and the missing path is reported
    // only after the host was accepted.
    const size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualsIgnoreCase(host, "localhost")) {
        error = "the host \"" + std::string(host) + "\" is not this machine";
        return false;
    }
    if (slash == std::string_view::npos) {
        error = "the address names no file";
        return false;
    }
    // Decoding comes after the cuts, so an escaped %3F or %23 stays in the file name as ? or #
    // instead of ending it. The slash is kept, which makes the path absolute.
    if (!Decode(rest.substr(slash), path)) {
        error = "a malformed percent escape";
        return false;
    }
    return true;
}

}  // namespace platform::net
