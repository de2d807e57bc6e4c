/*
 * Picks the backend an engine gets: the null one when loading is not wanted or the SDL one cannot
 * start, so the caller has a usable object and never a null pointer.
 */
#include "platform/net/RequestBackend.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/net/null/NullRequestBackend.h"
#include "platform/net/sdl/SdlRequestBackend.h"

namespace platform::net {

std::unique_ptr<RequestBackend> RequestBackend::Open(bool wantLoading, int workers) {
    if (!wantLoading) return std::make_unique<NullRequestBackend>();
    std::string problem;
    if (auto sdl = SdlRequestBackend::Start(workers, problem)) return sdl;
    Log::Write("File requests: no loader (" + problem + "); covers and clips will not load");
    return std::make_unique<NullRequestBackend>();
}

}  // namespace platform::net
