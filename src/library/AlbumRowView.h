// AlbumRowView: one of the few reused row objects of the album browser. It shows whichever
// device song (AlbumItem) the list view binds it to and passes its tap on to that item.
#pragma once

#include <cstddef>

#include "library/AlbumItem.h"
#include "library/RowView.h"

namespace spectrail {

class AlbumRowView : public RowView<AlbumItem> {
public:
    platform::Ref<platform::ui::Text> songNameText;
    platform::Ref<platform::ui::Text> lengthText;
    platform::Ref<platform::ui::Text> artistText;
    platform::Ref<platform::ui::Text> fileExtensionText;
    platform::Ref<platform::ui::Image> downloadIconImage;
    // Letters of a name shown before it is cut short with an ellipsis.
    static constexpr std::size_t NAME_LENGTH = 40;

    void Click();

private:
    void Show(const AlbumItem& item) override;
};

}  // namespace spectrail
