// Url: the addressing of file requests. A bare absolute path becomes a web address on the
// loopback host ("http://localhost/..."), percent-encoded; the loaders swap that loopback
// prefix for "file://"; a "file://" address decodes back to the path it names. Pure string
// work with the standard library only; no network, no file access.
#pragma once

#include <string>
#include <string_view>

namespace platform::net {

class Url {
public:
    // Scheme, "://" and host of the address a bare path gets.
    static constexpr std::string_view LOOPBACK_PREFIX = "http://localhost";
    static constexpr std::string_view FILE_PREFIX = "file://";

    // What a request makes of what it is given: an address with a scheme stays as it is; an
    // absolute path goes onto the loopback host, percent-encoded; a relative path is first
    // made absolute against the working folder.
    static std::string Absolute(std::string_view urlOrPath);
    // The loaders' rule: the loopback HTTP prefix (scheme, "://", host) becomes "file://".
    // Any other address comes back unchanged.
    static std::string LoopbackToFile(std::string_view absoluteUrl);

    // Percent-encodes a path for a URL: unreserved letters, "/" and the characters a path may
    // carry as they are (RFC 3986 pchar); space, "#", "?", "%", quotes, control and non-ASCII
    // bytes (a UTF-8 letter is its bytes) as %XX.
    static std::string EncodePath(std::string_view path);
    // Undoes %XX. False on a malformed escape or an escaped NUL, which no file name holds.
    static bool Decode(std::string_view text, std::string& out);

    // The scheme in lower case ("http", "file"), or empty when the text has none.
    static std::string Scheme(std::string_view url);
    // The local path a "file://" address names ("file:///a%20b" and "file://localhost/a%20b"
    // are "/a b"); a query or fragment is not part of it. False with the reason for another
    // host, a malformed escape or no path.
    static bool FilePath(std::string_view fileUrl, std::string& path, std::string& error);
};

}  // namespace platform::net
