// AlbumRowView: copying an item's texts and icon into the reused labels and image.
#include "library/AlbumRowView.h"

#include "library/AlbumItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace spectrail {

void AlbumRowView::Bind(AlbumItem& item) {
    if (item_.Is(&item) && shownRevision_ == item.Revision()) return;
    item_ = &item;
    shownRevision_ = item.Revision();
    if (songNameText) songNameText->SetText(platform::ui::Ellipsize(item.songNameText, NAME_LENGTH));
    if (lengthText) lengthText->SetText(item.lengthText);
    if (artistText) artistText->SetText(platform::ui::Ellipsize(item.artistText, NAME_LENGTH + 10));
    if (fileExtensionText) fileExtensionText->SetText(item.fileExtensionText);
    if (downloadIconImage) downloadIconImage->SetTextureData(item.downloadIconImage);
}

void AlbumRowView::Click() {
    if (AlbumItem* item = item_.Get()) item->ClickAlbum();
}

}  // namespace spectrail
