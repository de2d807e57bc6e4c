// BrowserPage: what the game asks of the web page it runs in (the page's AppPage object):
// results and frame figures for the page's tests, whether the device is touch-first, and whether
// sound waits for the player's first tap; and what the page may ask of the running engine (where
// its widgets are, app_web_widget_rects). On the desktop there is no page: nothing is sent,
// no device counts as touch-first and sound starts at once.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace platform::host {

class BrowserPage {
public:
    // Hands one JSON object to the page (AppPage.report).
    static void Report(const std::string& json);
    // Whether there is a page to hear the reports (a report worth work to make is made only then).
    static bool HasPage();
    // The page's own judgement (a coarse pointer or touch points).
    static bool IsTouchDevice();
    // A browser starts sound only after a gesture: the first screen waits for a tap.
    static bool SoundNeedsGesture();
    // The page keeps a button of its own (full screen) in the window's bottom-left corner, as
    // high as the game's bottom strip: what is drawn there leaves that square free.
    static bool HasCornerButton();
    // A desktop app quits when asked; a page cannot close itself (the browser's back and the
    // tab's close are the browser's).
    static bool CanQuit();
    // The engine the page's questions are about while it runs; null once it goes.
    static void Watch(Engine* engine);
};

}  // namespace platform::host
