// MusicItem: the row's texts in the current culture and its two taps. The cover is loaded
// by the list view once the row first comes into sight (see MusicListView).
#include "library/MusicItem.h"

#include <cmath>
#include <cstdint>

#include "core/MusicData.h"
#include "library/MusicItemEvent.h"
#include "platform/culture/Format.h"
#include "platform/culture/TextCase.h"

namespace spectrail {

using platform::culture::Format;
using platform::culture::FormatDate;
using platform::culture::FormatNumber;
using platform::culture::TextCase;

// 125.4 seconds gives 125400 ms, 2 minutes and 125 whole seconds, so "02:05"; 59.9996 rounds up to
// 60000 ms first and reads "01:00".
std::string MusicItem::LengthText(float seconds) {
    // A time span rounds to whole milliseconds, halves away from zero; minutes are the floor of
    // its total minutes taken as a float, seconds its whole seconds less those minutes.
    const double millis = std::round(static_cast<double>(seconds) * 1000.0);
    // NaN, infinity and huge lengths must leave here, because casting them to int64_t below would
    // be undefined.
    if (!std::isfinite(millis) || std::fabs(millis) > 9.0e15) return Format("{0:D2}:{1:D2}", 0, 0);
    const auto minutes = static_cast<int64_t>(std::floor(static_cast<float>(millis / 60000.0)));
    const auto wholeSeconds = static_cast<int64_t>(std::trunc(millis / 1000.0));
    return Format("{0:D2}:{1:D2}", minutes, wholeSeconds - 60 * minutes);
}

// `data` must not be null: its name is read at once. The cover, its request flag and the cached
// bests belong to the former record, so they are cleared; LoadRowCover can then ask again.
void MusicItem::InitItem(std::shared_ptr<spectrail::MusicData> data) {
    musicData_ = std::move(data);
    SetFavorite();
    nameText = musicData_->shown_name();
    coverImg.reset();
    coverRequested = false;
    bests_.reset();
    Touch();
}

std::string MusicItem::lengthText() const { return musicData_ ? LengthText(musicData_->song_length) : std::string(); }

std::string MusicItem::scoreText() const {
    if (!musicData_) return {};
    return musicData_->song_score < 1 ? "-" : Format("{0:N0}", musicData_->song_score);
}

// Only a negative value means no result; 0 is still shown as a percentage, whereas scoreText turns
// a zero score into "-".
std::string MusicItem::percentText() const {
    if (!musicData_) return {};
    const float percent = musicData_->song_percent;
    return Format("{0}", percent < 0.0f ? std::string("-") : FormatNumber(percent, "0.00") + "%");
}

std::string MusicItem::addedText() const {
    return musicData_ ? Format("{0}", FormatDate(musicData_->song_added, "dd/MM/yy")) : std::string();
}

std::string MusicItem::lastPlayedText() const {
    if (!musicData_) return {};
    const int64_t played = musicData_->song_lastplayed;
    return Format("{0}", played == 0 ? std::string("-") : FormatDate(played, "dd/MM/yy"));
}

// Loaded on first use and kept until InitItem clears it, so results stored later do not show
// before then, and the returned reference lasts no longer.
const SongBests& MusicItem::Bests() const {
    if (!bests_) bests_ = std::make_unique<SongBests>(musicData_ ? SongBests::Load(*musicData_) : SongBests());
    return *bests_;
}

// The record's own score stands in only while no difficulty was played; after that, a difficulty
// scoring below 1 reads "-".
std::string MusicItem::ScoreTextAt(GameSettings::Diff difficulty) const {
    const SongBests& bests = Bests();
    if (!bests.AnyPlayed()) return scoreText();
    const int32_t score = bests.At(difficulty).score;
    return score < 1 ? "-" : Format("{0:N0}", score);
}

std::string MusicItem::PercentTextAt(GameSettings::Diff difficulty) const {
    const SongBests& bests = Bests();
    if (!bests.AnyPlayed()) return percentText();
    const SongBests::Best& best = bests.At(difficulty);
    return best.Played() && best.accuracy >= 0.0f ? FormatNumber(best.accuracy, "0.00") + "%" : std::string("-");
}

void MusicItem::SetFavorite() {
    favImg = musicData_ && musicData_->favorite ? favColor : none_favColor;
    Touch();
}

// `lowered` must already be lower case, as SearchSongs makes it, since only the song's side is
// lowered here. The text must lie within one field: a search spanning title and artist finds
// nothing.
bool MusicItem::Matches(const std::string& lowered) const {
    if (!musicData_) return false;
    const MusicData& song = *musicData_;
    for (const std::string* text : {&song.title, &song.artist, &song.album}) {
        if (!text->empty() && TextCase::Lower(*text).find(lowered) != std::string::npos) return true;
    }
    return TextCase::Lower(song.song_name()).find(lowered) != std::string::npos;
}

// Changes nothing itself: MusicHome's handler flips the flag, saves the record and calls
// SetFavorite on this row.
void MusicItem::FavClick() { MusicItemEvent::Favorite(musicData_, this); }

void MusicItem::SongNameClick() { MusicItemEvent::SongName(musicData_, this); }

}  // namespace spectrail
