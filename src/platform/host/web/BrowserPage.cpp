// BrowserPage in the browser: calls into the page's AppPage, each guarded so the game also
// runs on a bare page that defines none of it. A report is also printed, so it reaches the
// console (and a headless browser's log) either way. The page's tests find the widgets to tap
// through the exported app_web_widget_rects (Module.appWidgetRects in the pre-js).
#include "platform/host/BrowserPage.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/ui/WidgetRects.h"

namespace platform::host {

namespace {

// clang-format off
EM_JS(void, app_page_report, (const char* json), {
    var text = UTF8ToString(json);
    if (typeof AppPage !== 'undefined' && AppPage.report) AppPage.report(text);
});
// clang-format on

// clang-format off
EM_JS(int, app_page_touch, (), {
    if (typeof AppPage !== 'undefined' && AppPage.isTouchDevice) return AppPage.isTouchDevice() ? 1 : 0;
    return 0;
});
// clang-format on

// Drawing-buffer pixels per CSS pixel of the canvas (the device's pixel ratio, as SDL sized it).
// clang-format off
EM_JS(double, app_page_canvas_scale, (), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.clientWidth) return 1;
    return canvas.width / canvas.clientWidth;
});
// clang-format on

// The page asks between frames, on the page's thread, where the frame loop runs too.
platform::Engine* watched = nullptr;

}  // namespace

void BrowserPage::Report(const std::string& json) {
    std::printf("app-report %s\n", json.c_str());
    std::fflush(stdout);
    app_page_report(json.c_str());
}

bool BrowserPage::IsTouchDevice() { return app_page_touch() != 0; }

bool BrowserPage::SoundNeedsGesture() { return true; }

bool BrowserPage::HasPage() { return true; }

bool BrowserPage::CanQuit() { return false; }

bool BrowserPage::HasCornerButton() { return true; }

void BrowserPage::Watch(Engine* engine) { watched = engine; }

}  // namespace platform::host

// The rectangles in CSS pixels of the canvas. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* app_web_widget_rects(const char* name) {
    static std::string answer;
    using platform::host::watched;
    const float scale = static_cast<float>(platform::host::app_page_canvas_scale());
    answer = watched ? platform::ui::WidgetRects::Json(*watched, name ? name : "", scale) : std::string("[]");
    return answer.c_str();
}
