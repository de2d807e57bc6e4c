/*
 * Turns one request job into a finished outcome: the job is only read, and the answer goes back by
 * value. Load first has FindFile reduce the address to a path that opens; a refusal there is
 * already the whole answer. Otherwise the job's kind picks the image decoder or the audio loader,
 * and a null result from either becomes a decoding error.
 */
#include "platform/net/FileLoader.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/net/Url.h"

namespace platform::net {

namespace {

// Every error text ends with the address, so one log line says what failed and where.
RequestOutcome Failure(RequestResult result, long code, const char* text, const std::string& url) {
    RequestOutcome out;
    out.result = result;
    out.responseCode = code;
    out.error = std::string(text) + " (" + url + ")";
    return out;
}

// The code stays 200 because the file was found and opened; only its contents failed.
RequestOutcome DecodeFailure(const char* what, const std::string& reason, const std::string& url) {
    RequestOutcome out;
    out.result = RequestResult::DataProcessingError;
    out.responseCode = 200;
    out.error = std::string("Cannot decode ") + what + ": " + reason + " (" + url + ")";
    return out;
}

}  // namespace

// Checks the scheme, then the path, then the file itself. On false, failure holds the complete
// answer; on true, path is filled and failure is left as it came.
bool FileLoader::FindFile(const RequestJob& job, std::string& path, RequestOutcome& failure) {
    const std::string scheme = Url::Scheme(job.url);
    if (scheme.empty()) {
        failure = Failure(RequestResult::ConnectionError, 0, MALFORMED, job.url);
        return false;
    }
    // No request leaves the machine: a web address is unreachable by design.
    if (scheme == "http" || scheme == "https") {
        failure = Failure(RequestResult::ConnectionError, 0, CANNOT_CONNECT, job.url);
        return false;
    }
    if (scheme != "file") {
        failure = Failure(RequestResult::ConnectionError, 0, UNSUPPORTED, job.url);
        return false;
    }
    std::string reason;
    if (!Url::FilePath(job.url, path, reason)) {
        // Only the foreign-host message of Url::FilePath contains the word host, so rewording its
        // messages changes which error is reported here.
        const bool otherHost = reason.find("host") != std::string::npos;
        failure = Failure(RequestResult::ConnectionError, 0, otherHost ? CANNOT_RESOLVE : MALFORMED, job.url);
        return false;
    }
    // With the error code passed in, a failed lookup gives false instead of throwing and ends as
    // 404, like a folder.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        failure = Failure(RequestResult::ProtocolError, 404, NOT_FOUND, job.url);
        return false;
    }
    // Opened only to learn whether it can be read; the decoders get the path, not this handle.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        const bool denied = errno == EACCES || errno == EPERM;
        failure = denied ? Failure(RequestResult::ProtocolError, 403, FORBIDDEN, job.url)
                         : Failure(RequestResult::ConnectionError, 0, RECEIVE_FAILED, job.url);
        return false;
    }
    std::fclose(file);
    return true;
}

RequestOutcome FileLoader::Load(const RequestJob& job, const ImageDecoder& images) {
    std::string path;
    RequestOutcome out;
    if (!FindFile(job, path, out)) return out;
    std::string reason;
    if (job.kind == RequestJob::Kind::Texture) {
        out.texture = images.Decode(path, reason);
        if (!out.texture) return DecodeFailure("the image", reason, job.url);
    } else {
        out.clip =
            audio::AudioClip::LoadWithHeardCopy(path, job.sampleRate, job.heardRate, reason, job.streamAfterSeconds);
        if (!out.clip) return DecodeFailure("the audio", reason, job.url);
    }
    out.result = RequestResult::Success;
    out.responseCode = 200;
    return out;
}

}  // namespace platform::net
