// MusicRowView: copying a row's texts, colour and cover into the reused labels and images.
#include "library/MusicRowView.h"

#include "platform/ui/Utf8.h"

namespace spectrail {

void MusicRowView::Show(const MusicItem& item) {
    Put(nameText, platform::ui::Ellipsize(item.nameText, NAME_LENGTH));
    Put(lengthText, item.lengthText);
    Put(scoreText, item.scoreText);
    Put(percentText, item.percentText);
    Put(addedText, item.addedText);
    Put(lastPlayedText, item.lastPlayedText);
    if (favImg) favImg->SetColor(item.favImg);
    Put(coverImg, item.coverImg ? item.coverImg : defaultCover);
}

void MusicRowView::NameClick() { Pass(&MusicItem::SongNameClick); }

void MusicRowView::FavClick() { Pass(&MusicItem::FavClick); }

}  // namespace spectrail
