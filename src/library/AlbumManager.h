// AlbumManager: the album browser, the panel in which the player adds songs from their music
// folders to the song list. It lists every song the media index knows once, when it is first
// shown, counts them ("Found {0} Songs"), marks the ones already added, and filters them by a
// search text in any language and case. While a scan of the folders runs it shows its progress,
// and when a scan finishes it lists the songs again, so songs found meanwhile appear at once.
// Depends on AlbumLoader (the index), the song list screen and the media library service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}
namespace platform::ui {
class InputField;
class Text;
}  // namespace platform::ui

namespace spectrail {

class AlbumItem;
class MusicHome;

class AlbumManager : public platform::Behaviour {
public:
    using ItemTemplate = std::function<AlbumItem&(platform::Engine& engine, platform::Object& parent)>;

    bool instanceLoadMode = true;
    float itemDelay = 0.01f;
    platform::Ref<platform::ui::Text> fountText;
    ItemTemplate itemTemplate;
    platform::Ref<platform::Object> container;
    platform::Ref<MusicHome> musicHome;
    std::vector<std::string> allPath;
    std::vector<platform::Ref<AlbumItem>> AlbumItems;
    // The search box, whose every change calls onSearch; and the scan progress line.
    platform::Ref<platform::ui::InputField> searchField;
    platform::Ref<platform::ui::Text> progressText;
    // The line that says a search found nothing; hidden otherwise.
    platform::Ref<platform::Object> noMatch;

    void Awake() override;
    void Update() override;
    void OnEnable() override;

    void Show();
    void Hide();
    void CheckItem();
    void onSearch(const std::string& value);

private:
    void Fill();
    void InstanceLoadItemTask();
    platform::Coroutine LoadItemTask();
    void ClearItems();
    void ShowProgress();
    void ShowCount();

    bool filled_ = false;
    uint64_t scanGeneration_ = 0;
};

}  // namespace spectrail
