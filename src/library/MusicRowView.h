// MusicRowView: one of the few reused row objects of the song list. It shows whichever row
// (MusicItem) the list view binds it to, and passes its two taps (name, favourite icon) on to
// that row. The scene builds its look; it only copies what changed since it last looked.
#pragma once

#include <cstddef>
#include <memory>

#include "library/MusicItem.h"
#include "library/RowView.h"

namespace spectrail {

class MusicRowView : public RowView<MusicItem> {
public:
    platform::Ref<platform::ui::Text> nameText;
    platform::Ref<platform::ui::Text> lengthText;
    platform::Ref<platform::ui::Text> scoreText;
    platform::Ref<platform::ui::Text> percentText;
    platform::Ref<platform::ui::Text> addedText;
    platform::Ref<platform::ui::Text> lastPlayedText;
    platform::Ref<platform::ui::Image> favImg;
    platform::Ref<platform::ui::Image> coverImg;
    // Shown while the row's own cover has not arrived (or it has none).
    std::shared_ptr<const platform::ui::Texture> defaultCover;
    // Letters of a name shown before it is cut short with an ellipsis.
    static constexpr std::size_t NAME_LENGTH = 30;

    void NameClick();
    void FavClick();

private:
    void Show(const MusicItem& item) override;
};

}  // namespace spectrail
