/*
 * Worker threads share one queue: each takes the front job, loads it through FileLoader with the
 * common image decoder, and passes the result to the job's Finish. One mutex guards the queue and
 * the stop flag, and the condition variable tells sleeping workers that either has changed.
 */
#include "platform/net/sdl/SdlRequestBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "platform/net/FileLoader.h"

namespace platform::net {

std::unique_ptr<SdlRequestBackend> SdlRequestBackend::Start(int workers, std::string& problem) {
    // PNG and JPEG are what covers come in; without both, pictures cannot be counted on.
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
        problem = std::string("the image library does not start: ") + IMG_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlRequestBackend> backend(new SdlRequestBackend());
    try {
        // A count of zero or less still starts one worker, or queued jobs would never be taken.
        for (int i = 0; i < std::max(1, workers); ++i)
            backend->threads_.emplace_back([b = backend.get()] { b->Work(); });
    } catch (const std::system_error& e) {
        problem = std::string("no loader thread: ") + e.what();
        return nullptr;  // the destructor joins the threads that did start
    }
    return backend;
}

SdlRequestBackend::~SdlRequestBackend() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker about to sleep cannot miss the wake-up.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void SdlRequestBackend::Submit(std::shared_ptr<RequestJob> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SdlRequestBackend::Work() {
    for (;;) {
        std::shared_ptr<RequestJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job->cancelled.load(std::memory_order_acquire)) continue;
        // Runs without the mutex, so a slow file blocks neither Submit nor the other workers.
        job->Finish(FileLoader::Load(*job, images_));
    }
}

}  // namespace platform::net
