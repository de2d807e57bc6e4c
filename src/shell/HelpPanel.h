// HelpPanel: the help page's text in a panel of the game's own, for a system with no way to
// open a browser: a page per heading with Next and Back, and the page file's path under it so
// the player can open it elsewhere. Depends on HelpText and the file system; the panel's
// objects are the scene's.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace platform {
class Object;
}

namespace spectrail {

class HelpPanel : public platform::Behaviour {
public:
    platform::Ref<platform::Object> panel;
    platform::Ref<platform::ui::Text> bodyText;
    platform::Ref<platform::ui::Text> pageText;  // "1 / 4"
    platform::Ref<platform::ui::Text> pathText;

    // Reads the page at `path` and shows its first page; a page that cannot be read says so.
    void Show(const std::string& path);
    void Hide();
    bool Shown() const;
    void Next() { Turn(1); }
    void Previous() { Turn(-1); }
    int Page() const { return page_; }
    int Pages() const { return static_cast<int>(pages_.size()); }

private:
    void Turn(int by);
    void Refresh();

    std::vector<std::string> pages_;
    int page_ = 0;
};

}  // namespace spectrail
