#include "presentation/TextPool.h"

#include "platform/engine/Object.h"
#include "platform/tween/TweenManager.h"

namespace spectrail {

void TextPool::Animate(platform::Object& text) {
    text.GetTransform().localScale = glm::vec3(1.0f);
    text.SetActive(true);
    text.GetTransform().SetWorldPosition(startPoint);
    platform::Object* object = &text;
    Tweens().MoveWorld(text, GetTransform().WorldPosition(), fxTime,
                       platform::tween::TweenOptions(fxInTweenType).Then([this, object] { Stay(*object); }));
}

// The hold is a tween of nothing for fxStayTime seconds of game time: it ends with the text
// object, like the rest of its motion, and allocates nothing.
void TextPool::Stay(platform::Object& text) {
    platform::Object* object = &text;
    Tweens().Value(
        text, 0.0f, 1.0f, fxStayTime, [](float) {}, platform::tween::TweenOptions().Then([this, object] {
            Tweens().MoveWorld(
                *object, startPoint, fxTime,
                platform::tween::TweenOptions(fxOutTweenType).Then([object] { object->SetActive(false); }));
        }));
}

}  // namespace spectrail
