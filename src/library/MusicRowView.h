// MusicRowView: one of the few reused row objects of the song list. It shows whichever row
// (MusicItem) the list view binds it to, and passes its two taps (name, favourite icon) on to
// that row. The scene builds its look; it only copies what changed since it last looked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Texture.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace spectrail {

class MusicItem;

class MusicRowView : public platform::Behaviour {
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

    void Bind(MusicItem& item);
    MusicItem* Bound() const { return item_.Get(); }
    void NameClick();
    void FavClick();

private:
    platform::Ref<MusicItem> item_;
    uint64_t shownRevision_ = 0;
};

}  // namespace spectrail
