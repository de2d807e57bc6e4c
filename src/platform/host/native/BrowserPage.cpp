// BrowserPage on the desktop: there is no page.
#include "platform/host/BrowserPage.h"

namespace platform::host {

void BrowserPage::Report(const std::string&) {}

bool BrowserPage::IsTouchDevice() { return false; }

bool BrowserPage::SoundNeedsGesture() { return false; }

bool BrowserPage::HasPage() { return false; }

bool BrowserPage::CanQuit() { return true; }

bool BrowserPage::HasCornerButton() { return false; }

void BrowserPage::Watch(Engine*) {}

}  // namespace platform::host
