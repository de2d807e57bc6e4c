// SearchLabel: what a search box shows. The typed text with a caret after it while the box has
// the keyboard, the placeholder hint (dim) while it is empty. Depends on the engine's InputField
// and Text. Leaves out the filtering: the list that owns the box listens to the field.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"

namespace platform::ui {
class InputField;
class Text;
}  // namespace platform::ui

namespace spectrail {

class SearchLabel : public platform::Behaviour {
public:
    platform::Ref<platform::ui::InputField> field;
    platform::Ref<platform::ui::Text> label;
    platform::ui::Color typedColor = platform::ui::Color::White();
    platform::ui::Color hintColor = platform::ui::Color::White();

    // The label's text for a field's state: "text|" focused, "|hint" focused and empty, the
    // hint alone when neither.
    static std::string Shown(const std::string& text, const std::string& placeholder, bool focused);

    void Update() override;

private:
    std::string shown_;
    bool first_ = true;
};

}  // namespace spectrail
