// ComboPool: grows a message in place, holds it, shrinks it back and hides it. The running
// combo score uses it.
#pragma once

#include "presentation/PopupPool.h"

namespace spectrail {

class ComboPool : public PopupPool {
public:
    float startScale = 1.0f;
    float fxScale = 1.0f;

protected:
    void Animate(platform::Object& text) override;

private:
    void Stay(platform::Object& text);
};

}  // namespace spectrail
