// AlbumItem: one device song in the album browser: its name without extension, length, artist
// and album, file type, and whether it is already in the song list (the icon). Like the song
// list's rows it is data; the browser's list view draws the items in sight with reused rows.
// A tap on an item not yet added asks for it to be added, through the item event bus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "library/AlbumData.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Texture.h"

namespace spectrail {

class AlbumItem : public platform::Behaviour {
public:
    std::string songNameText;
    std::string lengthText;
    std::string artistText;
    std::string fileExtensionText;
    std::shared_ptr<const platform::ui::Texture> downloadedSprite;
    std::shared_ptr<const platform::ui::Texture> notDownloadedSprite;
    // The icon shown now; the template's (not added) until setDowloaded is called.
    std::shared_ptr<const platform::ui::Texture> downloadIconImage;
    AlbumData albumData;
    bool isDownloaded = false;

    void setup(const AlbumData& _albumData);
    void setDowloaded(bool _isDownloaded);
    void ClickAlbum();
    // Whether the file name (with its extension), the title, the artist or the album contains `lowered`,
    // a search text already lower-cased in the current culture. The item's own texts are
    // lower-cased once, at the first search, not at every key press.
    bool Matches(const std::string& lowered);

    uint64_t Revision() const { return revision_; }

private:
    uint64_t revision_ = 0;
    bool lowered_ = false;
    std::string lowerName_;
    std::string lowerTitle_;
    std::string lowerArtist_;
    std::string lowerAlbum_;
};

}  // namespace spectrail
