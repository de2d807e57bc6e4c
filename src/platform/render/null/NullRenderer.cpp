/*
 * Answers a screenshot request with a log line naming the path and a false result.
 */
#include "platform/render/null/NullRenderer.h"

#include "platform/engine/Log.h"

namespace platform::render {

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Write("No window to take a screenshot of: " + path + " not written");
    return false;
}

}  // namespace platform::render
