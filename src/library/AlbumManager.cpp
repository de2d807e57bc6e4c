// AlbumManager: filling (at once or one by one), the added marks, the count line, the search,
// and the scan's progress. A scan that ends while the browser exists refills it; the marks are
// then taken from the song list again.
#include "library/AlbumManager.h"

#include <unordered_set>

#include "core/MusicData.h"
#include "library/AlbumItem.h"
#include "library/AlbumLoader.h"
#include "library/MusicHome.h"
#include "library/MusicItem.h"
#include "platform/culture/Format.h"
#include "platform/culture/TextCase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/media/MediaLibrary.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace spectrail {

using platform::culture::TextCase;

void AlbumManager::Awake() {
    if (platform::ui::InputField* field = searchField.Get()) {
        field->AddListener([this](const std::string& text) { onSearch(text); });
    }
    if (auto* library = GetEngine().GetServices().Get<platform::media::MediaLibrary>()) {
        scanGeneration_ = library->Generation();
    }
    Fill();
}

void AlbumManager::OnEnable() {
    // Typing goes to the search box while the browser is open.
    if (platform::ui::InputField* field = searchField.Get()) field->SetFocused(true);
}

void AlbumManager::Show() {
    GetObject().SetActive(true);
    if (platform::ui::InputField* field = searchField.Get()) field->SetFocused(true);
}

void AlbumManager::Hide() {
    if (platform::ui::InputField* field = searchField.Get()) field->SetFocused(false);
    GetObject().SetActive(false);
}

void AlbumManager::Fill() {
    filled_ = true;
    if (instanceLoadMode) {
        InstanceLoadItemTask();
    } else {
        StartCoroutine(LoadItemTask());
    }
}

void AlbumManager::ClearItems() {
    if (platform::Object* parent = container.Get()) {
        for (platform::Transform* child : parent->GetTransform().Children()) GetEngine().Destroy(child->GetObject());
    }
    AlbumItems.clear();
}

void AlbumManager::InstanceLoadItemTask() {
    ClearItems();
    platform::Object* parent = container.Get();
    if (!parent || !itemTemplate) return;
    for (const AlbumData& song : AlbumLoader::getAllMusic()) {
        AlbumItem& item = itemTemplate(GetEngine(), *parent);
        item.setup(song);
        AlbumItems.emplace_back(&item);
    }
    // All items appear in the same frame, so one check after the last shows the same marks and
    // count as one per item, without going over every item again for each of thousands.
    if (!AlbumItems.empty()) CheckItem();
}

platform::Coroutine AlbumManager::LoadItemTask() {
    ClearItems();
    const std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    for (const AlbumData& song : songs) {
        platform::Object* parent = container.Get();
        if (!parent || !itemTemplate) co_return;
        AlbumItem& item = itemTemplate(GetEngine(), *parent);
        item.setup(song);
        AlbumItems.emplace_back(&item);
        co_await platform::WaitForSeconds{itemDelay};
        CheckItem();
    }
}

void AlbumManager::CheckItem() {
    MusicHome* home = musicHome.Get();
    if (home && home->MusicItemList.size() != allPath.size()) {
        allPath.clear();
        for (const auto& row : home->MusicItemList) {
            if (row && row->musicData()) allPath.push_back(row->musicData()->song_path);
        }
    }
    const std::unordered_set<std::string> known(allPath.begin(), allPath.end());
    for (const auto& item : AlbumItems) {
        if (item && !item->isDownloaded && known.count(item->albumData.Song_Path) != 0) item->setDowloaded(true);
    }
    ShowCount();
}

// The count follows the search: it says how many songs the list shows now, and a search that
// matches none says so where the songs would be.
void AlbumManager::ShowCount() {
    size_t shown = 0;
    if (platform::Object* parent = container.Get()) {
        for (platform::Transform* child : parent->GetTransform().Children()) {
            const platform::Object& item = child->GetObject();
            shown += item.IsDestroyed() || !item.ActiveSelf() ? 0 : 1;
        }
    }
    if (platform::ui::Text* count = fountText.Get()) {
        count->SetText(platform::culture::Format("Found {0} Songs", static_cast<int64_t>(shown)));
    }
    const platform::ui::InputField* field = searchField.Get();
    if (platform::Object* line = noMatch.Get()) line->SetActive(shown == 0 && field && !field->GetText().empty());
}

void AlbumManager::onSearch(const std::string& value) {
    const std::string wanted = TextCase::Lower(value);
    for (const auto& item : AlbumItems) {
        if (!item) continue;
        platform::Object& object = item->GetObject();
        if (wanted.empty()) {
            if (!object.ActiveSelf()) object.SetActive(true);
            continue;
        }
        object.SetActive(item->Matches(wanted));
    }
    ShowCount();
}

void AlbumManager::Update() {
    ShowProgress();
    auto* library = GetEngine().GetServices().Get<platform::media::MediaLibrary>();
    if (!library || library->Scanning()) return;
    const uint64_t generation = library->Generation();
    if (generation == scanGeneration_) return;
    // A scan finished since the list was made: list what the index holds now, searched as before.
    scanGeneration_ = generation;
    allPath.clear();
    Fill();
    if (platform::ui::InputField* field = searchField.Get(); field && !field->GetText().empty()) {
        onSearch(field->GetText());
    }
}

void AlbumManager::ShowProgress() {
    platform::ui::Text* line = progressText.Get();
    if (!line) return;
    auto* library = GetEngine().GetServices().Get<platform::media::MediaLibrary>();
    const bool scanning = library && library->Scanning();
    line->GetObject().SetActive(scanning);
    if (scanning) {
        line->SetText(
            platform::culture::Format("Looking for music: {0:N0} of {1:N0} files", library->Done(), library->Found()));
    }
}

}  // namespace spectrail
