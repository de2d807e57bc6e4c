#include "platform/media/TagReader.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <algorithm>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/media/AudioHeader.h"
#include "platform/media/FileHead.h"
#include "platform/media/FileHeadStream.h"
#include "platform/media/Id3v2Trim.h"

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

// The samples an MP3 decoder puts before the first real one; gapless playback cuts them too.
constexpr int DECODER_DELAY = 529;

// The length the encoder's tag gives, when it gives one and the file is as long as it says: the
// frames less the encoder's delay and padding, as gapless decoding plays it. -1 when it cannot.
int64_t TaggedLength(const AudioHeader::MpegStart& start, int64_t fileSize) {
    if (!start.xing || !start.gapless || start.sampleRate <= 0 || !start.ClaimFits(fileSize)) return -1;
    // A cut-off copy keeps the header of the whole file.
    if (start.bytes > 0 && fileSize < start.offset + static_cast<int64_t>(start.bytes)) return -1;
    const int64_t samples = static_cast<int64_t>(start.frames) * start.samplesPerFrame - start.delay - start.padding;
    if (samples <= 0) return -1;
    return (samples * 1000 + start.sampleRate / 2) / start.sampleRate;
}

// The note for the log when a reading left something out, empty when it did not.
std::string Skipped(const Id3v2Trim::Result& trim, const FileHeadStream& stream) {
    std::string note;
    if (!trim.skipped.empty()) note = "left out " + trim.skipped + " of its tag";
    if (stream.Refused() > 0) {
        if (!note.empty()) note += "; ";
        note += "left out a " + std::to_string((stream.Refused() + (1 << 19)) >> 20) + " MB block of its tags";
    }
    if (!note.empty()) note += " (over the " + std::to_string(TagReader::TAG_LIMIT >> 20) + " MB limit)";
    return note;
}

// `head` is the file already open and read for the header check; TagLib reads on from there.
bool ReadMpeg(const FileHead& head, const AudioHeader::MpegStart& start, Mp3Length& length, TagReader::Tags& out,
              std::string& error, const std::function<void()>& hold) {
    const int64_t fileSize = head.Size();
    if (Id3v2Trim::TagSize(head) > TagReader::BIG) hold();
    // A tag over the limit is read from its frames that are within it.
    Id3v2Trim::Result trim;
    Id3v2Trim::Trim(head, TagReader::TAG_LIMIT, TagReader::TAG_LIMIT, trim);
    FileHeadStream stream(head, TagReader::TAG_LIMIT, std::move(trim.tag), trim.replaced);
    stream.BeforeBigBlocks(TagReader::BIG, hold);
    {
        // Tags only: the length comes from the header read already, or from counting frames.
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid()) {
            error = "not a readable MP3 file";
            return false;
        }
        ReadTag(file.tag(), out);
        out.picture = Id3v2Picture(file.ID3v2Tag());
    }
    out.note = Skipped(trim, stream);
    out.durationMs = TaggedLength(start, fileSize);
    std::string lengthError;
    if (out.durationMs < 0) {
        // Without an Info/Xing header a VBR file's length cannot be told from its first frame;
        // a header that claims more frames than the file holds is not believed either.
        const bool truncated = start.bytes > 0 && fileSize < start.offset + static_cast<int64_t>(start.bytes);
        const bool count = !start.xing || truncated || !start.ClaimFits(fileSize);
        out.durationMs = std::max<int64_t>(0, length.Milliseconds(head.Descriptor(), count, lengthError));
        // Gapless decoding of a cut-off file still cuts the encoder's delay (and the decoder's
        // own 529 samples) at the start; the end it never reaches.
        if (truncated && start.gapless && out.durationMs > 0) {
            out.durationMs -= ((start.delay + DECODER_DELAY) * 1000 + start.sampleRate / 2) / start.sampleRate;
            out.durationMs = std::max<int64_t>(0, out.durationMs);
        }
    }
    if (out.durationMs == 0 && !HasTag(out)) {
        error = lengthError.empty() ? "no audio in the file" : lengthError;
        return false;
    }
    return true;
}

bool ReadMp4(TagLib::IOStream* stream, TagReader::Tags& out) {
    TagLib::MP4::File file(stream, true, TagLib::AudioProperties::Average);
    if (!file.isValid()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    if (TagLib::MP4::Tag* tag = file.tag(); tag && tag->contains("covr")) {
        const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
        if (!covers.isEmpty()) out.picture = Bytes(covers.front().data());
    }
    return true;
}

bool ReadFlac(TagLib::IOStream* stream, TagReader::Tags& out) {
    TagLib::FLAC::File file(stream, TagLib::ID3v2::FrameFactory::instance(), true, TagLib::AudioProperties::Average);
    if (!file.isValid()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    for (TagLib::FLAC::Picture* picture : file.pictureList()) {
        if (out.picture.empty() || picture->type() == TagLib::FLAC::Picture::FrontCover)
            out.picture = Bytes(picture->data());
    }
    return true;
}

bool ReadOther(TagLib::IOStream* stream, TagReader::Tags& out) {
    TagLib::FileRef file(stream, true, TagLib::AudioProperties::Average);
    if (file.isNull()) return false;
    ReadTag(file.tag(), out);
    if (file.audioProperties()) out.durationMs = file.audioProperties()->lengthInMilliseconds();
    return true;
}

}  // namespace

void TagReader::Hold() {
    if (bigTags_ && !holding_) {
        bigTags_->acquire();
        holding_ = true;
    }
}

void TagReader::Release() {
    if (!holding_) return;
        // The C library keeps what a thread freed for that thread's next allocations, so every
        // reader would keep the most it ever held: a big tag's megabytes go back to the system now.
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
    bigTags_->release();
    holding_ = false;
}

bool TagReader::Read(const std::string& path, Tags& out, std::string& error) {
    Release();
    out = Tags{};
    const std::function<void()> hold = [this] { Hold(); };
    AudioHeader::MpegStart start;
    // One open and one read of the head for the check, the encoder tag and the tags.
    const FileHead head(path);
    if (!head.Open()) {
        error = head.Error();
        return false;
    }
    const AudioHeader::Format format = AudioHeader::Sniff(head, start);
    if (format == AudioHeader::Format::Mpeg) return ReadMpeg(head, start, mp3_, out, error, hold);
    if (format == AudioHeader::Format::None) {
        error = "not an audio file";
        return false;
    }
    bool read = false;
    {
        FileHeadStream stream(head, TAG_LIMIT);
        stream.BeforeBigBlocks(BIG, hold);
        if (format == AudioHeader::Format::Mp4) {
            read = ReadMp4(&stream, out);
        } else if (format == AudioHeader::Format::Flac) {
            read = ReadFlac(&stream, out);
        } else {
            read = ReadOther(&stream, out);
        }
        out.note = Skipped(Id3v2Trim::Result{}, stream);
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
