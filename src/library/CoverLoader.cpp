// CoverLoader: request, prefix swap, wait, log or hand over, release. The request is released
// when the sequence ends in any way, including its owner going away mid-wait.
#include "library/CoverLoader.h"

#include "platform/engine/Log.h"
#include "platform/net/FileRequest.h"
#include "platform/net/Url.h"

namespace spectrail {

using platform::Log;
using platform::net::FileRequest;
using platform::net::Url;

platform::Coroutine CoverLoader::Load(std::string path, Done done) {
    if (path.empty()) co_return;
    FileRequest request = FileRequest::ForTexture(path);
    request.SetUrl(Url::LoopbackToFile(request.Url()));
    co_await request.Send();
    if (request.IsNetworkError() || request.IsHttpError()) {
        Log::Write(request.Error());
        co_return;
    }
    std::string error;
    std::shared_ptr<const platform::ui::Texture> texture = request.GetTexture(error);
    if (!texture) {
        Log::Write(error);
        co_return;
    }
    if (done) done(std::move(texture));
}

}  // namespace spectrail
