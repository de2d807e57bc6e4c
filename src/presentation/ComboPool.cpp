/*
 * Runs a message through three chained tweens, each started by the completion of the one before,
 * so an interrupted stage leaves the object active.
 */
#include "presentation/ComboPool.h"

#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"

namespace spectrail {

void ComboPool::Animate(platform::Object& text) {
    text.SetActive(true);
    text.GetTransform().localScale = glm::vec3(startScale);
    platform::Object* object = &text;
    Tweens().ScaleLocal(text, fxScale, fxTime,
                        platform::tween::TweenOptions(fxInTweenType).Then([this, object] { Stay(*object); }));
}

void ComboPool::Stay(platform::Object& text) {
    platform::Object* object = &text;
    // The empty setter makes this tween a plain timer: nothing changes for fxStayTime, then its
    // completion starts the shrink.
    Tweens().Value(
        text, 0.0f, 1.0f, fxStayTime, [](float) {}, platform::tween::TweenOptions().Then([this, object] {
            Tweens().ScaleLocal(
                *object, startScale, fxTime,
                platform::tween::TweenOptions(fxOutTweenType).Then([object] { object->SetActive(false); }));
        }));
}

}  // namespace spectrail
