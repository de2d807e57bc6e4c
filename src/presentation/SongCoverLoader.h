// SongCoverLoader: the chosen song's cover in the game scene. At game start it loads the image
// named in the song's record through a file request, off the frame, and fades the panel in once
// it has arrived; no record, no cover or a cover that fails leaves the panel hidden, with one
// log line for a failure. Depends on GameEvents, GameAssets, MusicData, the library's cover
// loading sequence and the tween manager. Leaves out the panel's place and size (the scene's).
#pragma once

#include <string>

#include <vector>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace spectrail {

class SongCoverLoader : public platform::Behaviour {
public:
    platform::Ref<platform::ui::Image> cover;
    // Seconds of scaled game time for the fade-in.
    float fadeTime = 2.0f;
    // Showing and hiding the canvas's object shows and hides the whole panel. It must not be
    // this loader's own object, whose sequences would stop with it.
    platform::Ref<platform::ui::Canvas> canvas;

    void Start() override;
    void I_OnGameStartEvent(GameEvents& sender, const GameEvents::EventArgs& e);
    void Show();
    void Hide();
    platform::Coroutine LoadCover(std::string path);

private:
    // This object's subscriptions, which end with it.
    std::vector<EventConnection> subscriptions_;
    void SetOpacity(float alpha);

    platform::tween::TweenHandle fade_;
};

}  // namespace spectrail
