/*
 * Ties each scene index to a callback that builds that scene on the engine it is handed, after
 * registering the shared asset templates. Separately creates the settings object, copying the
 * tuning table into it and then loading the player's saved data.
 */
#include "scenes/Scenes.h"

#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "scenes/CalibrationScene.h"
#include "scenes/GameAssetsTemplate.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/ShellObjects.h"
#include "scenes/SplashScene.h"
#include "scenes/Tuning.h"

namespace spectrail {

void Scenes::Register(platform::Engine& engine, int sampleRate, GameAssetsTemplate::Cues cues) {
    GameAssetsTemplate::Register(engine, sampleRate, cues);
    engine.RegisterScene(SPLASH_SCENE, [](platform::Engine& e) { SplashScene::Build(e); });
    engine.RegisterScene(MENU_SCENE, [](platform::Engine& e) { MenuScene::Build(e); });
    engine.RegisterScene(GAME_SCENE, [](platform::Engine& e) {
        GameScene::Build(e);
        // Every scene fades in from black; the game's two seconds match its start delay.
        ShellObjects::PlaceFade(e, true);
    });
    // The rate is captured by value, so the callback can run after this call has returned.
    engine.RegisterScene(CALIBRATION_SCENE,
                         [sampleRate](platform::Engine& e) { CalibrationScene::Build(e, sampleRate); });
}

GameSettings& Scenes::CreateSettings(platform::Engine& engine) {
    platform::Object& object = engine.CreateObject("GameSettings");
    // Kept inactive until the tuning and saved settings are in, so activation never meets a
    // half-filled component.
    object.SetActive(false);
    GameSettings& s = object.AddComponent<GameSettings>();
    const auto& t = Tuning::Difficulties();
    // Both pointer arrays must follow the table's order, BABY to EXPERT, and have an entry for
    // each row, since the loop is bounded by the table alone. Row 0 gives baby = (6, 0) and a
    // pre-render delay of 1.6.
    glm::vec2* pairs[] = {&s.baby, &s.easy, &s.medium, &s.hard, &s.expert};
    float* delays[] = {&s.babyPreRenderDelay, &s.easyPreRenderDelay, &s.mediumPreRenderDelay, &s.hardPreRenderDelay,
                       &s.expertPreRenderDelay};
    for (size_t i = 0; i < t.size(); ++i) {
        *pairs[i] = glm::vec2(t[i].noteSpeed, t[i].beatDelay);
        *delays[i] = t[i].preRenderDelay;
    }
    // The player's saved settings come with the first scene, before any game reads them.
    s.Player().LoadFromDataFolder();
    object.SetActive(true);
    return s;
}

}  // namespace spectrail
