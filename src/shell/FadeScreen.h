// FadeScreen: a full-screen colour overlay that fades a scene in (opaque to clear) or out
// (clear to opaque) and runs an action a fixed time after the fade began. After a fade-in
// it takes itself away so it blocks nothing; after a fade-out it stays, covering the screen
// until the scene changes. Depends on the tween manager; the overlay image is the scene's.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace spectrail {

class FadeScreen : public platform::Behaviour {
public:
    // Set in the scene: fade in when the scene starts. Afterwards, the latest fade's direction.
    bool isFadeIn = false;
    platform::Ref<platform::ui::Image> fadeImg;
    float fadeTime = 2.0f;
    float actionDelayTime = 2.0f;
    platform::ui::Color fadeColor = platform::ui::Color::Black();
    std::function<void()> action;

    void Start() override;
    // Starts a fade; `ac` (which may be empty) runs actionDelayTime seconds later. A fade
    // started while another is under way replaces it, action and all.
    void Fade(bool fadeIn, std::function<void()> ac);

    // The overlay's opacity now (0 clear, 1 covering), for tests and the headless front end.
    float Opacity() const;

private:
    platform::Coroutine ActionDelay();
    void SetOpacity(float opacity);
    platform::Object* Overlay() const;

    platform::tween::TweenHandle fade_;
};

}  // namespace spectrail
