// AlbumRowView: copying an item's texts and icon into the reused labels and image.
#include "library/AlbumRowView.h"

#include "platform/ui/Utf8.h"

namespace spectrail {

void AlbumRowView::Show(const AlbumItem& item) {
    Put(songNameText, platform::ui::Ellipsize(item.songNameText, NAME_LENGTH));
    Put(lengthText, item.lengthText);
    Put(artistText, platform::ui::Ellipsize(item.artistText, NAME_LENGTH + 10));
    Put(fileExtensionText, item.fileExtensionText);
    Put(downloadIconImage, item.downloadIconImage);
}

void AlbumRowView::Click() { Pass(&AlbumItem::ClickAlbum); }

}  // namespace spectrail
