// SdlRequestBackend: runs file requests on a few worker threads, in the order they were sent,
// with SDL2_image decoding the pictures. A job cancelled before a worker takes it is dropped
// unread; one being loaded finishes and is thrown away. Stopping waits for the jobs that are
// being loaded and drops the rest.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/RequestBackend.h"
#include "platform/net/sdl/SdlImageDecoder.h"

namespace platform::net {

class SdlRequestBackend : public RequestBackend {
public:
    // nullptr with the reason when the image library or a thread cannot start.
    static std::unique_ptr<SdlRequestBackend> Start(int workers, std::string& problem);
    ~SdlRequestBackend() override;

    void Submit(std::shared_ptr<RequestJob> job) override;
    const char* Name() const override { return "sdl"; }

private:
    SdlRequestBackend() = default;
    void Work();

    SdlImageDecoder images_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<RequestJob>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform::net
