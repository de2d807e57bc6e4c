/*
 * Fades a colour overlay by driving its alpha with a tween while a separate coroutine times the
 * follow-up action. Fade sets up both and first cancels what an earlier call left running. The two
 * clocks are independent: the action waits actionDelayTime, not the end of the tween, so the two
 * times must be matched if it should run on a finished fade.
 */
#include "shell/FadeScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"

namespace spectrail {

void FadeScreen::Start() {
    if (platform::Object* overlay = Overlay()) overlay->SetActive(false);
    if (isFadeIn) Fade(true, [] {});
}

void FadeScreen::Fade(bool fadeIn, std::function<void()> ac) {
    isFadeIn = fadeIn;
    action = std::move(ac);
    // Only the latest fade counts: its tween and its action replace any earlier ones.
    fade_.Cancel();
    StopAllCoroutines();
    platform::Object* overlay = Overlay();
    if (overlay) overlay->SetActive(true);
    const float from = fadeIn ? 1.0f : 0.0f;
    const float to = fadeIn ? 0.0f : 1.0f;
    // Applied at once, so the overlay does not show its previous alpha before the tween's first
    // step.
    SetOpacity(from);
    auto* tweens = GetEngine().GetServices().Get<platform::tween::TweenManager>();
    if (overlay && tweens) {
        // The tween holds a Ref and checks it on each step instead of capturing a bare this.
        platform::Ref<FadeScreen> self = this;
        fade_ = tweens->Value(
            *overlay, from, to, fadeTime,
            [self](float opacity) {
                if (FadeScreen* screen = self.Get()) screen->SetOpacity(opacity);
            },
            platform::tween::Ease::Linear);
    } else if (overlay) {
        platform::Log::Write("FadeScreen found no tween manager; the overlay jumps to its end");
        SetOpacity(to);
    }
    // Started even without an overlay or tween manager, so the action still runs.
    StartCoroutine(ActionDelay());
}

platform::Coroutine FadeScreen::ActionDelay() {
    co_await platform::WaitForSeconds{actionDelayTime};
    if (action) action();
    // After a fade-in the overlay goes, transparent or not, so it never blocks a press.
    if (isFadeIn) {
        if (platform::Object* overlay = Overlay()) overlay->SetActive(false);
    }
}

float FadeScreen::Opacity() const {
    const platform::ui::Image* image = fadeImg.Get();
    if (!image || !image->GetObject().ActiveInHierarchy()) return 0.0f;
    // Undoes the scaling in SetOpacity: with a fadeColor alpha of 0.8, an image alpha of 0.4 reads
    // as 0.5. A fully clear fadeColor reads as 0 and avoids dividing by zero.
    return fadeColor.a > 0.0f ? image->GetColor().a / fadeColor.a : 0.0f;
}

void FadeScreen::SetOpacity(float opacity) {
    platform::ui::Image* image = fadeImg.Get();
    if (!image) return;
    platform::ui::Color c = fadeColor;
    c.a = fadeColor.a * opacity;
    image->SetColor(c);
}

platform::Object* FadeScreen::Overlay() const {
    platform::ui::Image* image = fadeImg.Get();
    return image ? &image->GetObject() : nullptr;
}

}  // namespace spectrail
