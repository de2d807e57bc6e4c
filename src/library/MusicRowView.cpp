// MusicRowView: copying a row's texts, colour and cover into the reused labels and images.
#include "library/MusicRowView.h"

#include "library/MusicItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace spectrail {

namespace {

void Show(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void MusicRowView::Bind(MusicItem& item) {
    if (item_.Is(&item) && shownRevision_ == item.Revision()) return;
    item_ = &item;
    shownRevision_ = item.Revision();
    Show(nameText, platform::ui::Ellipsize(item.nameText, NAME_LENGTH));
    Show(lengthText, item.lengthText);
    Show(scoreText, item.scoreText);
    Show(percentText, item.percentText);
    Show(addedText, item.addedText);
    Show(lastPlayedText, item.lastPlayedText);
    if (favImg) favImg->SetColor(item.favImg);
    if (coverImg) coverImg->SetTextureData(item.coverImg ? item.coverImg : defaultCover);
}

void MusicRowView::NameClick() {
    if (MusicItem* item = item_.Get()) item->SongNameClick();
}

void MusicRowView::FavClick() {
    if (MusicItem* item = item_.Get()) item->FavClick();
}

}  // namespace spectrail
