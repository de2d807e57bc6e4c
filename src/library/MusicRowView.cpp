// MusicRowView: copying a row's texts (its bests at the chosen difficulty), colour and cover into
// the reused labels and images.
#include "library/MusicRowView.h"

#include "core/GameSettings.h"
#include "platform/ui/Utf8.h"

namespace spectrail {

void MusicRowView::Show(const MusicItem& item) {
    Put(nameText, platform::ui::Ellipsize(item.nameText, NAME_LENGTH));
    Put(lengthText, item.lengthText());
    // The best at the difficulty the player has chosen: the one they are about to play.
    const GameSettings* settings = GameSettings::Instance();
    const GameSettings::Diff difficulty = settings ? settings->Difficulity : GameSettings::Diff::MEDIUM;
    Put(scoreText, item.ScoreTextAt(difficulty));
    Put(percentText, item.PercentTextAt(difficulty));
    Put(addedText, item.addedText());
    Put(lastPlayedText, item.lastPlayedText());
    if (favImg) favImg->SetColor(item.favImg);
    Put(coverImg, item.coverImg ? item.coverImg : defaultCover);
}

void MusicRowView::NameClick() { Pass(&MusicItem::SongNameClick); }

void MusicRowView::FavClick() { Pass(&MusicItem::FavClick); }

}  // namespace spectrail
