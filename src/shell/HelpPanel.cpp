// HelpPanel: reading the page once per showing and turning its pages.
#include "shell/HelpPanel.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/storage/FileSystem.h"
#include "shell/HelpText.h"

namespace spectrail {

// Leaves at least one page behind whatever happens: an empty path, a failed read and a text that
// yields no pages all end in the same notice. The panel is activated last, when its texts are
// already in place.
void HelpPanel::Show(const std::string& path) {
    std::string html;
    pages_.clear();
    page_ = 0;
    if (!path.empty() && platform::storage::FileSystem::ReadText(path, html)) pages_ = HelpText::Pages(html);
    if (pages_.empty()) {
        platform::Log::Write("The help page " +
                             (path.empty() ? std::string("is not installed") : path + " could not be read"));
        pages_.push_back("The help page is not installed with this game.");
    }
    if (platform::ui::Text* where = pathText.Get()) where->SetText(path.empty() ? "" : "The page itself: " + path);
    Refresh();
    if (platform::Object* p = panel.Get()) p->SetActive(true);
}

void HelpPanel::Hide() {
    if (platform::Object* p = panel.Get()) p->SetActive(false);
}

bool HelpPanel::Shown() const {
    const platform::Object* p = panel.Get();
    return p && p->ActiveSelf();
}

void HelpPanel::Turn(int by) {
    if (pages_.empty()) return;
    // Turning past either end stops there: with 3 pages, a step of 1 from index 2 stays at 2, and
    // -5 goes to 0.
    page_ = std::clamp(page_ + by, 0, Pages() - 1);
    Refresh();
}

void HelpPanel::Refresh() {
    // Guards the index below, as there are no pages before the first Show.
    if (pages_.empty()) return;
    if (platform::ui::Text* body = bodyText.Get()) body->SetText(pages_[static_cast<size_t>(page_)]);
    // page_ counts from zero, so index 2 of 3 pages reads "3 / 3".
    if (platform::ui::Text* count = pageText.Get())
        count->SetText(std::to_string(page_ + 1) + " / " + std::to_string(Pages()));
}

}  // namespace spectrail
