/*
 * Asks the engine's opener service to open the address; on failure it logs the reason, then calls
 * onFailed if set.
 */
#include "shell/VortelURL.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/url/UrlOpener.h"

namespace spectrail {

void VortelURL::OpenURL() {
    auto* opener = GetEngine().GetServices().Get<platform::url::UrlOpener>();
    // Remains the logged reason when no opener is registered.
    std::string error = "no URL opener in this run";
    if (opener && opener->OpenUrl(url, error)) return;
    platform::Log::Write("Could not open " + url + ": " + error);
    if (onFailed) onFailed();
}

}  // namespace spectrail
