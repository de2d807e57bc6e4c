// AlbumItem: the item's texts from its device song, and the tap.
#include "library/AlbumItem.h"

#include "library/MusicItem.h"
#include "library/MusicItemEvent.h"
#include "platform/culture/TextCase.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

// "Intro" for /storage/music/Intro.mp3: the name without its last extension.
std::string Stem(const std::string& path) {
    const std::string name = platform::storage::FileSystem::FileName(path);
    const std::string extension = platform::storage::FileSystem::Extension(path);
    return name.substr(0, name.size() - extension.size());
}

// "MP3" for .mp3: upper-cased ASCII letters, every dot removed.
std::string FileType(const std::string& path) {
    std::string type;
    for (char c : platform::storage::FileSystem::Extension(path)) {
        if (c == '.') continue;
        type.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return type;
}

}  // namespace

void AlbumItem::setup(const AlbumData& _albumData) {
    albumData = _albumData;
    artistText = albumData.Artis + " | " + albumData.Album;
    songNameText = albumData.Title.empty() ? Stem(albumData.Song_Path) : albumData.Title;
    fileExtensionText = FileType(albumData.Song_Path);
    lengthText = MusicItem::LengthText(albumData.Duration);
    lowered_ = false;
    ++revision_;
}

void AlbumItem::setDowloaded(bool _isDownloaded) {
    isDownloaded = _isDownloaded;
    downloadIconImage = isDownloaded ? downloadedSprite : notDownloadedSprite;
    ++revision_;
}

bool AlbumItem::Matches(const std::string& lowered) {
    using platform::culture::TextCase;
    if (!lowered_) {
        lowerName_ = TextCase::Lower(platform::storage::FileSystem::FileName(albumData.Song_Path));
        lowerArtist_ = TextCase::Lower(albumData.Artis);
        lowerAlbum_ = TextCase::Lower(albumData.Album);
        lowerTitle_ = TextCase::Lower(albumData.Title);
        lowered_ = true;
    }
    // A missing artist or album is empty text, which only the empty search matches.
    return lowerName_.find(lowered) != std::string::npos || lowerArtist_.find(lowered) != std::string::npos ||
           lowerAlbum_.find(lowered) != std::string::npos || lowerTitle_.find(lowered) != std::string::npos;
}

void AlbumItem::ClickAlbum() {
    if (isDownloaded) return;
    MusicItemEvent::AlbumClick(albumData);
}

}  // namespace spectrail
