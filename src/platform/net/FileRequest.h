// FileRequest: a local file loaded by address as a texture or an audio clip, in the
// background. Made from a URL or a bare path (which becomes an address on the loopback host);
// the address can be read and set back before sending. Completion is seen on the main thread
// when the request is next looked at, so a sequence awaiting `Send()` resumes at the frame's
// coroutine step:
//     auto request = FileRequest::ForTexture(path);
//     request.SetUrl(Url::LoopbackToFile(request.Url()));
//     co_await request.Send();
//     if (request.IsNetworkError() || request.IsHttpError()) Log::Write(request.Error());
// Main thread only. Destroying or disposing a request before it completes is safe: the work
// is dropped or its result thrown away, and nothing calls back.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Coroutine.h"
#include "platform/net/RequestOutcome.h"

namespace platform::net {

class FileRequest {
public:
    static FileRequest ForTexture(std::string_view urlOrPath);
    // The audio format is found from the file itself (MP3 or WAV).
    static FileRequest ForAudioClip(std::string_view urlOrPath);

    FileRequest(FileRequest&&) noexcept = default;
    FileRequest& operator=(FileRequest&& other) noexcept;
    FileRequest(const FileRequest&) = delete;
    FileRequest& operator=(const FileRequest&) = delete;
    ~FileRequest();

    // The absolute address the request will load.
    const std::string& Url() const;
    // Only before `Send`; later changes are refused with a log line.
    void SetUrl(std::string url);

    // Hands the request to the engine's loader (the RequestBackend service) and returns the
    // wait for its completion. A second call only returns the wait again.
    WaitUntil Send();
    bool IsDone();
    RequestResult Result();
    bool IsNetworkError() { return Result() == RequestResult::ConnectionError; }
    bool IsHttpError() { return Result() == RequestResult::ProtocolError; }
    // 200 for a file found, 404 or 403 for an HTTP-style error, 0 when nothing answered.
    long ResponseCode();
    // Empty unless the request failed; the text names the address.
    const std::string& Error();

    // The decoded picture or clip; nullptr, with the reason in `error`, when the request has
    // not completed, failed, was not made for that kind, or the file did not decode.
    std::shared_ptr<const ui::Texture> GetTexture(std::string& error);
    std::shared_ptr<audio::AudioClip> GetAudioClip(std::string& error);

    // Stops waiting: the request completes at once as a connection error "Request aborted".
    void Abort();
    // Aborts if still running and lets go of the result.
    void Dispose();

private:
    struct State;
    explicit FileRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    static FileRequest Make(bool texture, std::string_view urlOrPath);
    State& Polled();

    std::shared_ptr<State> state_;
};

}  // namespace platform::net
