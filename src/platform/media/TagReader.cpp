#include "platform/media/TagReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/xingheader.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/media/AudioHeader.h"

namespace platform::media {

namespace {

std::string Utf8(const TagLib::String& s) { return s.isEmpty() ? std::string() : s.to8Bit(true); }

std::string Bytes(const TagLib::ByteVector& v) { return std::string(v.data(), v.size()); }

void ReadTag(const TagLib::Tag* tag, TagReader::Tags& out) {
    if (!tag) return;
    out.title = Utf8(tag->title());
    out.artist = Utf8(tag->artist());
    out.album = Utf8(tag->album());
}

bool HasTag(const TagReader::Tags& t) { return !t.title.empty() || !t.artist.empty() || !t.album.empty(); }

// The front cover when the tag marks one, else the first picture.
std::string Id3v2Picture(TagLib::ID3v2::Tag* tag) {
    if (!tag) return {};
    const TagLib::ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
    std::string first;
    for (TagLib::ID3v2::Frame* frame : frames) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture) continue;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) return Bytes(picture->picture());
        if (first.empty()) first = Bytes(picture->picture());
    }
    return first;
}

bool ReadMpeg(const std::string& path, Mp3Length& length, TagReader::Tags& out, std::string& error) {
    TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Average);
    if (!file.isValid()) {
        error = "not a readable MP3 file";
        return false;
    }
    ReadTag(file.tag(), out);
    out.picture = Id3v2Picture(file.ID3v2Tag());
    // Without an Info/Xing header a VBR file's length cannot be told from its first frame.
    // A cut-off copy keeps the header of the whole file: count what is really there.
    const auto* properties = file.audioProperties();
    const TagLib::MPEG::XingHeader* xing = properties ? properties->xingHeader() : nullptr;
    const bool counted = !xing || file.length() < static_cast<long>(xing->totalSize());
    std::string lengthError;
    out.durationMs = std::max<int64_t>(0, length.Milliseconds(path, counted, lengthError));
    if (out.durationMs == 0 && !HasTag(out)) {
        error = lengthError.empty() ? "no audio in the file" : lengthError;
        return false;
    }
    return true;
}

bool ReadMp4(const std::string& path, TagReader::Tags& out) {
    TagLib::MP4::File file(path.c_str(), true, TagLib::AudioProperties::Average);
    if (!file.isValid()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    if (TagLib::MP4::Tag* tag = file.tag(); tag && tag->contains("covr")) {
        const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
        if (!covers.isEmpty()) out.picture = Bytes(covers.front().data());
    }
    return true;
}

bool ReadFlac(const std::string& path, TagReader::Tags& out) {
    TagLib::FLAC::File file(path.c_str(), true, TagLib::AudioProperties::Average);
    if (!file.isValid()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    for (TagLib::FLAC::Picture* picture : file.pictureList()) {
        if (out.picture.empty() || picture->type() == TagLib::FLAC::Picture::FrontCover) out.picture = Bytes(picture->data());
    }
    return true;
}

bool ReadOther(const std::string& path, TagReader::Tags& out) {
    TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
    if (file.isNull()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    return true;
}

}  // namespace

bool TagReader::Read(const std::string& path, Tags& out, std::string& error) {
    out = Tags{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    const AudioHeader::Format format = AudioHeader::Sniff(fd);
    ::close(fd);
    if (format == AudioHeader::Format::None) {
        error = "not an audio file";
        return false;
    }
    if (format == AudioHeader::Format::Mpeg) return ReadMpeg(path, mp3_, out, error);
    bool read = false;
    if (format == AudioHeader::Format::Mp4) {
        read = ReadMp4(path, out);
    } else if (format == AudioHeader::Format::Flac) {
        read = ReadFlac(path, out);
    } else {
        read = ReadOther(path, out);
    }
    // TagLib opens an empty or garbled file without complaint; only a length or a tag shows
    // that it found something.
    if (!read || (out.durationMs <= 0 && !HasTag(out))) {
        error = "no audio or tags in the file";
        return false;
    }
    out.durationMs = std::max<int64_t>(0, out.durationMs);
    return true;
}

}  // namespace platform::media
