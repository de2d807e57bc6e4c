// BrowserPage in the browser: calls into the page's SpectrailPage, each guarded so the game also
// runs on a bare page that defines none of it. A report is also printed, so it reaches the
// console (and a headless browser's log) either way.
#include "platform/host/BrowserPage.h"

#include <emscripten.h>

#include <cstdio>

namespace platform::host {

namespace {

EM_JS(void, spectrail_page_report, (const char* json), {
    var text = UTF8ToString(json);
    if (typeof SpectrailPage !== 'undefined' && SpectrailPage.report) SpectrailPage.report(text);
});

EM_JS(int, spectrail_page_touch, (), {
    if (typeof SpectrailPage !== 'undefined' && SpectrailPage.isTouchDevice) return SpectrailPage.isTouchDevice() ? 1 : 0;
    return 0;
});

}  // namespace

void BrowserPage::Report(const std::string& json) {
    std::printf("spectrail-report %s\n", json.c_str());
    std::fflush(stdout);
    spectrail_page_report(json.c_str());
}

bool BrowserPage::IsTouchDevice() { return spectrail_page_touch() != 0; }

bool BrowserPage::SoundNeedsGesture() { return true; }

}  // namespace platform::host
