// RowView: what the song list's and the album browser's reused row objects share. The list view
// binds a row to whichever item comes into sight; the row copies the item's texts and pictures
// in only when it shows another item or the item changed since (its Revision grew), and passes
// taps on to the bound item while that lives. An item is a scene object's behaviour (held by a
// Ref) or plain data shared from a list (held weakly). Depends on the engine's Ref and the ui's
// labels and images; each row says what it copies, the scene builds its look.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace spectrail {

template <class Item>
class RowView : public platform::Behaviour {
public:
    void Bind(Item& item) {
        // Scrolling rebinds every row in sight each frame: an unchanged item costs nothing.
        if (Bound() == &item && shownRevision_ == item.Revision()) return;
        if constexpr (IS_BEHAVIOUR) {
            item_ = &item;
        } else {
            item_ = item.weak_from_this();
        }
        shownRevision_ = item.Revision();
        Show(item);
    }
    Item* Bound() const {
        if constexpr (IS_BEHAVIOUR) {
            return item_.Get();
        } else {
            return item_.lock().get();
        }
    }

protected:
    // Copies what the row shows of `item` into its labels and images.
    virtual void Show(const Item& item) = 0;

    // A tap reaches the bound item only while it lives: the list may drop it under the finger.
    template <class Tap>
    void Pass(Tap tap) {
        if constexpr (IS_BEHAVIOUR) {
            if (Item* item = item_.Get()) (item->*tap)();
        } else {
            // Held through the tap: what it sets off may rebuild the list.
            if (const std::shared_ptr<Item> item = item_.lock()) (item.get()->*tap)();
        }
    }

    // A label or picture the scene left out of the row is skipped.
    static void Put(const platform::Ref<platform::ui::Text>& label, const std::string& text) {
        if (label) label->SetText(text);
    }
    static void Put(const platform::Ref<platform::ui::Image>& image,
                    const std::shared_ptr<const platform::ui::Texture>& picture) {
        if (image) image->SetTextureData(picture);
    }

private:
    static constexpr bool IS_BEHAVIOUR = std::is_base_of_v<platform::Behaviour, Item>;
    std::conditional_t<IS_BEHAVIOUR, platform::Ref<Item>, std::weak_ptr<Item>> item_;
    uint64_t shownRevision_ = 0;
};

}  // namespace spectrail
