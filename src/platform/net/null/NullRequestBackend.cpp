/*
 * Answers a job inside Submit itself, so the request is already complete when it is first polled.
 */
#include "platform/net/null/NullRequestBackend.h"

#include "platform/net/FileLoader.h"

namespace platform::net {

void NullRequestBackend::Submit(std::shared_ptr<RequestJob> job) {
    RequestOutcome out;
    out.result = RequestResult::ConnectionError;
    out.error = std::string(FileLoader::CANNOT_CONNECT) + " (" + job->url + ")";
    job->Finish(std::move(out));
}

}  // namespace platform::net
