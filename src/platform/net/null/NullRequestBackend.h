// NullRequestBackend: file requests on an engine that cannot load files: every request fails
// at once with "Cannot connect to destination host", as on a machine with no network, and
// the caller's failure path runs (one log line, nothing shown). No thread, no file access.
#pragma once

#include "platform/net/RequestBackend.h"

namespace platform::net {

class NullRequestBackend : public RequestBackend {
public:
    void Submit(std::shared_ptr<RequestJob> job) override;
    const char* Name() const override { return "null"; }
};

}  // namespace platform::net
