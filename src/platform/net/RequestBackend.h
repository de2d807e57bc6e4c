// RequestBackend: runs sent file requests. An engine service (found through the engine's
// services) that the host provides; the SDL backend loads on worker threads with SDL2_image
// for pictures, the null one answers every request with a connection error. `Open` never
// fails: when the SDL backend cannot start it logs one line and gives the null one.
#pragma once

#include <memory>

#include "platform/net/RequestJob.h"

namespace platform::net {

class RequestBackend {
public:
    virtual ~RequestBackend() = default;
    // Takes a job to run; its outcome is published through the job itself.
    virtual void Submit(std::shared_ptr<RequestJob> job) = 0;
    virtual const char* Name() const = 0;

    // `workers` loader threads for the SDL backend; `wantLoading` false gives the null one.
    static std::unique_ptr<RequestBackend> Open(bool wantLoading = true, int workers = 2);
};

}  // namespace platform::net
