#include "presentation/PopupPool.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

namespace spectrail {

void PopupPool::Awake() {
    textPool.clear();
    // Room for the whole pool up front: growing it never reallocates mid-song.
    textPool.reserve(static_cast<size_t>(poolSize > 0 ? poolSize + 1 : 1));
}

platform::tween::TweenManager& PopupPool::Tweens() const {
    return *GetEngine().GetServices().Get<platform::tween::TweenManager>();
}

platform::Object* PopupPool::Take() {
    for (platform::Object* o : textPool) {
        if (!o->ActiveSelf()) return o;
    }
    // The list may grow while it holds poolSize objects or fewer: poolSize + 1 at most.
    if (static_cast<int>(textPool.size()) > poolSize) return nullptr;
    platform::Object& made = textTemplate(GetEngine(), GetObject());
    made.SetActive(false);
    textPool.push_back(&made);
    return &made;
}

void PopupPool::Play(std::string_view text) {
    platform::Object* taken = Take();
    if (!taken) return;
    if (platform::Object* last = lastText.Get()) last->GetTransform().localScale = glm::vec3(0.0f);
    lastText = taken;
    if (auto* label = taken->GetComponent<platform::ui::Text>()) label->SetText(text);
    Animate(*taken);
    if (onPlay) onPlay(text);
}

}  // namespace spectrail
