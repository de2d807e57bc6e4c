#include "shell/DifficulityUI.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace spectrail {

namespace {

platform::ui::Image* ImageOf(const platform::Ref<platform::Object>& button) {
    platform::Object* o = button.Get();
    return o ? o->GetComponent<platform::ui::Image>() : nullptr;
}

}  // namespace

void DifficulityUI::Awake() {
    btnOldColor.assign(btn.size(), platform::ui::Color::White());
    for (size_t i = 0; i < btn.size(); ++i) {
        if (platform::ui::Image* image = ImageOf(btn[i])) btnOldColor[i] = image->GetColor();
    }
}

void DifficulityUI::Start() {
    gameDifficulity = GameSettings::Instance();
    if (!gameDifficulity) {
        platform::Log::Write("DifficulityUI found no GameSettings; the picker shows MEDIUM and keeps no choice");
        SetDiff(static_cast<int>(GameSettings::Diff::MEDIUM));
        return;
    }
    // The picker shows the choice made before, however many scenes ago.
    SetDiff(static_cast<int>(gameDifficulity->Difficulity));
}

void DifficulityUI::SetDiff(int index) {
    fadeButton();
    if (btn.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(btn.size()) - 1);
    if (GameSettings* settings = gameDifficulity.Get()) settings->SetDiff(index);
    const size_t i = static_cast<size_t>(index);
    if (i < btnOldColor.size()) Paint(i, btnOldColor[i]);
}

void DifficulityUI::fadeButton() {
    if (fadeBtnColor.empty()) return;
    for (size_t i = 0; i < btn.size(); ++i) Paint(i, fadeBtnColor[std::min(i, fadeBtnColor.size() - 1)]);
}

void DifficulityUI::Paint(size_t i, const platform::ui::Color& color) {
    if (platform::ui::Image* image = ImageOf(btn[i])) image->SetColor(color);
}

}  // namespace spectrail
