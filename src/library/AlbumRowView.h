// AlbumRowView: one of the few reused row objects of the album browser. It shows whichever
// device song (AlbumItem) the list view binds it to and passes its tap on to that item.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace spectrail {

class AlbumItem;

class AlbumRowView : public platform::Behaviour {
public:
    platform::Ref<platform::ui::Text> songNameText;
    platform::Ref<platform::ui::Text> lengthText;
    platform::Ref<platform::ui::Text> artistText;
    platform::Ref<platform::ui::Text> fileExtensionText;
    platform::Ref<platform::ui::Image> downloadIconImage;
    // Letters of a name shown before it is cut short with an ellipsis.
    static constexpr std::size_t NAME_LENGTH = 40;

    void Bind(AlbumItem& item);
    AlbumItem* Bound() const { return item_.Get(); }
    void Click();

private:
    platform::Ref<AlbumItem> item_;
    uint64_t shownRevision_ = 0;
};

}  // namespace spectrail
