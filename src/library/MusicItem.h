// MusicItem: one row of the song list, bound to one song record: plain data, no scene object,
// shared from the list. It holds what the row shows (name, length, best score and percentage,
// also at each difficulty, dates, favourite colour, cover); the list view draws the rows that
// are in sight with a few reused row objects, so a list of thousands of songs costs only its
// visible rows per frame and a small record each. Taps reach it through the view's buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/GameSettings.h"
#include "core/SongBests.h"
#include "platform/ui/Color.h"
#include "platform/ui/Texture.h"

namespace spectrail {

class MusicData;

class MusicItem : public std::enable_shared_from_this<MusicItem> {
public:
    platform::ui::Color favColor = platform::ui::Color::White();
    platform::ui::Color none_favColor = platform::ui::Color::White();

    // What the row shows. favImg is the favourite icon's colour; coverImg the loaded cover,
    // or none while the row shows the default picture.
    platform::ui::Color favImg = platform::ui::Color::White();
    std::string nameText;
    std::shared_ptr<const platform::ui::Texture> coverImg;

    // The numbers and dates of the row in the current culture, made when asked (when the row
    // comes into sight): a list of thousands of songs formats only the few it shows.
    std::string lengthText() const;
    std::string scoreText() const;
    std::string percentText() const;
    std::string addedText() const;
    std::string lastPlayedText() const;
    // Whether its cover has been asked for: rows load their cover when they first come into
    // sight, not all at once when a list of thousands is built.
    bool coverRequested = false;
    // Whether it matches the list's search text (all rows do while there is none).
    bool matchesSearch = true;

    const std::shared_ptr<spectrail::MusicData>& musicData() const { return musicData_; }
    void musicData(std::shared_ptr<spectrail::MusicData> data) { musicData_ = std::move(data); }

    // Binds the row to a record and fills in its name and the icon colour.
    void InitItem(std::shared_ptr<spectrail::MusicData> data);
    // Colours the favourite icon from the record's flag.
    void SetFavorite();
    void FavClick();
    void SongNameClick();
    // Whether the song's title, artist, album or file name contains `lowered`, a search text
    // already lower-cased in the current culture.
    bool Matches(const std::string& lowered) const;

    // The best score and accuracy the row shows at a difficulty: the song's best at that
    // difficulty once it has been played at any (its bests file, read the first time the row is
    // in sight), else the record's own best as above.
    std::string ScoreTextAt(GameSettings::Diff difficulty) const;
    std::string PercentTextAt(GameSettings::Diff difficulty) const;

    // Grows at every change of what the row shows, so a view redraws only rows that changed.
    uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }

    // "{0:D2}:{1:D2}" of a length in seconds: minutes that never wrap into hours (75:05),
    // seconds after rounding to whole milliseconds. Shared with the album browser's items.
    static std::string LengthText(float seconds);

private:
    const SongBests& Bests() const;

    std::shared_ptr<spectrail::MusicData> musicData_;
    uint64_t revision_ = 0;
    // Read the first time the row is in sight; most rows of a long list never are.
    mutable std::unique_ptr<SongBests> bests_;
};

}  // namespace spectrail
