// WelcomeScreen: the splash sequence. After a wait the first logo part moves in, then the
// second moves in while a line grows under them; after another wait the screen fades out and
// the song list scene loads. A click, a key or a tap skips straight to it. Depends on
// FadeScreen and the tween manager; the logo parts are the scene's objects.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "shell/FadeScreen.h"

namespace platform {
class Object;
}

namespace spectrail {

class WelcomeScreen : public platform::Behaviour {
public:
    platform::Ref<FadeScreen> fadeScreen;
    int sceneIndex = 1;
    float startloadDelay = 2.0f;
    float loadDelay = 2.0f;
    platform::Ref<platform::Object> tovo;
    platform::Ref<platform::Object> studio;
    platform::Ref<platform::Object> line;
    glm::vec3 tovoStart{0.0f};
    glm::vec3 studioStart{0.0f};
    float tovoTime = 1.0f;
    float studioTime = 1.0f;
    float lineTime = 1.0f;
    platform::tween::Ease tovoType = platform::tween::Ease::EaseInOutSine;
    platform::tween::Ease studioType = platform::tween::Ease::EaseInOutSine;
    platform::tween::Ease lineType = platform::tween::Ease::EaseInOutSine;
    // Read when the object starts, from where the scene placed the parts.
    glm::vec3 tovoPos{0.0f};
    glm::vec3 studioPos{0.0f};
    // Players expect a press to skip a splash; the scene may turn that off.
    bool skipOnInput = true;

    void Start() override;
    void Update() override;

private:
    platform::Coroutine FadeDelay();
    platform::Coroutine FDelay();
    platform::Coroutine LoadSceneDelay();
    void Fade();
    void StudioAndLine();
    void Skip();
    bool AnyPress() const;

    bool leaving_ = false;
};

}  // namespace spectrail
