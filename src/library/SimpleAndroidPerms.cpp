/*
 * Keeps the music folders unread until the player has agreed. RequestPerms returns true on a
 * stored yes, else puts up the dialog; a button then runs Answer, which stores the choice, closes
 * the dialog and calls the matching callback. Nothing resumes the request that was refused, so the
 * caller goes on from onGranted or asks again.
 */
#include "library/SimpleAndroidPerms.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MusicFolders.h"
#include "platform/media/StoragePermission.h"

namespace spectrail {

namespace {

platform::media::MediaLibrary* Library() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->GetServices().Get<platform::media::MediaLibrary>() : nullptr;
}

}  // namespace

std::string SimpleAndroidPerms::Message() {
    std::vector<std::string> folders;
    if (platform::media::MediaLibrary* library = Library()) folders = library->ExternalFolders();
    // Also covers having no library, so the sentence still has a folder to name.
    if (folders.empty()) folders.push_back(platform::media::MusicFolders::DefaultExternal());
    std::string joined;
    // The separator waits until something is joined: A and B give "A, B", A alone gives "A".
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : ", ") + folder;
    return "Spectrail would like to read the music in " + joined;
}

// The buttons must be assigned before this runs; one set later gets no listener.
void SimpleAndroidPerms::Start() {
    if (platform::ui::Button* yes = yesButton.Get()) yes->AddListener([this] { Yes(); });
    if (platform::ui::Button* no = noButton.Get()) no->AddListener([this] { No(); });
}

bool SimpleAndroidPerms::RequestPerms() {
    if (platform::media::StoragePermission::Granted()) return true;
    if (platform::Object* root = dialog.Get()) {
        // Rebuilt at each request, so the message follows changes to the folder list.
        if (platform::ui::Text* text = messageText.Get()) text->SetText(Message());
        root->SetActive(true);
    } else {
        platform::Log::Write("No consent dialog to ask for the music folders");
    }
    return false;
}

bool SimpleAndroidPerms::DialogShown() const {
    platform::Object* root = dialog.Get();
    return root && root->ActiveSelf();
}

void SimpleAndroidPerms::Yes() { Answer(true); }

void SimpleAndroidPerms::No() { Answer(false); }

void SimpleAndroidPerms::Answer(bool granted) {
    // Stored before the callbacks run, so a RequestPerms made inside onGranted finds the new
    // answer.
    platform::media::StoragePermission::Record(granted);
    if (platform::Object* root = dialog.Get()) root->SetActive(false);
    if (!granted) {
        if (onDeclined) onDeclined();
        return;
    }
    // Reached only on yes, and ahead of onGranted, so the scan is requested before the callback
    // opens anything.
    if (platform::media::MediaLibrary* library = Library()) library->StartScan(true);
    if (onGranted) onGranted();
}

}  // namespace spectrail
