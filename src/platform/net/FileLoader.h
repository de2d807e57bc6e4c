// FileLoader: the work of one file request, on whatever thread runs it: reads the address,
// finds the local file, and decodes it as a picture (through the backend's ImageDecoder) or as
// an audio clip (through the audio module's loaders, format from the file). Only "file://"
// addresses load: the game reads local files and never goes on the network.
#pragma once

#include <string>

#include "platform/net/ImageDecoder.h"
#include "platform/net/RequestJob.h"

namespace platform::net {

class FileLoader {
public:
    static RequestOutcome Load(const RequestJob& job, const ImageDecoder& images);

    // The error texts, as a web engine reports them.
    static constexpr const char* CANNOT_CONNECT = "Cannot connect to destination host";
    static constexpr const char* CANNOT_RESOLVE = "Cannot resolve destination host";
    static constexpr const char* MALFORMED = "Malformed URL";
    static constexpr const char* UNSUPPORTED = "Unsupported protocol";
    static constexpr const char* RECEIVE_FAILED = "Failed to receive data";
    static constexpr const char* ABORTED = "Request aborted";
    static constexpr const char* NOT_FOUND = "HTTP/1.1 404 Not Found";
    static constexpr const char* FORBIDDEN = "HTTP/1.1 403 Forbidden";

private:
    static bool FindFile(const RequestJob& job, std::string& path, RequestOutcome& failure);
};

}  // namespace platform::net
