// PopupPool: what the two pop-up pools share: a lazily grown list of reusable text objects,
// children of the pool, taken in creation order when free (inactive). A message that finds
// every object busy and the list past its limit is dropped.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "presentation/TextTemplate.h"
#include "scoring/PopupPlayer.h"

namespace platform::tween {
class TweenManager;
}

namespace spectrail {

class PopupPool : public PopupPlayer {
public:
    TextTemplate textTemplate = MakeDefaultPopupText;
    int poolSize = 5;
    platform::tween::Ease fxInTweenType = platform::tween::Ease::EaseOutBounce;
    platform::tween::Ease fxOutTweenType = platform::tween::Ease::EaseOutBounce;
    float fxTime = 0.5f;
    float fxStayTime = 0.5f;
    std::vector<platform::Object*> textPool;
    platform::Ref<platform::Object> lastText;
    // Told every message the pool accepts; the headless front end prints them. Unset in a game.
    std::function<void(std::string_view)> onPlay;

    void Awake() override;
    // Starts one pop-up with the text, or drops it when the pool is exhausted.
    void Play(std::string_view text) override;

protected:
    // The pool-specific motion of a taken object, once its text is set.
    virtual void Animate(platform::Object& text) = 0;
    platform::tween::TweenManager& Tweens() const;

private:
    platform::Object* Take();
};

}  // namespace spectrail
