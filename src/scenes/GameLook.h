// GameLook: how the game scene looks: the camera, the track with its three coloured lanes,
// the notes, the player's marker, the booster bar, the score display, the finish and combo
// buttons, the side controls of touch play, the result panel and the pause overlay. Simple
// geometry and colour of our own; every value is a scene value with its reason. The game
// objects are built by GameScene; this only dresses them.
#pragma once

#include <vector>

#include "platform/ui/Color.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace spectrail {

class BoosterBar;
class ComboControl;
class GameOver;
class NoteScore;
class PauseOverlay;
class PlayerInputHandler;

class GameLook {
public:
    // The lanes' colours, lane 0 (right) to lane 2 (left); hit bursts and notes share them.
    static platform::ui::Color LaneColor(int lane);

    // The camera and the scenery around the track.
    static void Stage(platform::Engine& engine);
    static void Track(platform::Engine& engine, platform::Object& track, float laneSpace);
    static void Notes(platform::Engine& engine, const std::vector<platform::Object*>& templates);
    static void Player(platform::Engine& engine, platform::Object& player, platform::Object& body);
    // The marks a judged note leaves on its lane: a tick for a hit, the broken note under a
    // cross for a miss (NoteFeedback's templates).
    static platform::Object& HitMark(platform::Engine& engine, platform::Object& parent);
    static platform::Object& MissMark(platform::Engine& engine, platform::Object& parent);
    static void Booster(platform::Engine& engine, BoosterBar& booster);
    static void Hud(platform::Engine& engine, NoteScore& score);
    // The score display's places that hang on the window's shape (the corners' figures): again
    // whenever the window turns or is resized.
    static void PlaceHud(platform::Engine& engine, NoteScore& score);
    // The finish button, on its own canvas; a press ends the game and opens the result panel.
    // In touch play a pause button stands in for it, up out of the thumbs' way (the pause has
    // its own Finish).
    static void FinishButton(platform::Engine& engine, platform::Object& finish, spectrail::PauseOverlay& pause,
                             bool touch);
    // The combo button, on the finish button's canvas, pressing `combo`.
    static void ComboButton(platform::Engine& engine, platform::Object& finish, ComboControl& combo, bool touch);
    // Touch play only (`input` in touch mode): the screen's halves below the score line lean
    // while held, under every other button, with a faint arrow at each side.
    static void SideControls(platform::Engine& engine, PlayerInputHandler& input);
    // Behind the result panel's lines: made before them, so drawn under them.
    static void ResultBackdrop(platform::Engine& engine, platform::Object& panel);
    static void ResultPanel(platform::Engine& engine, GameOver& result, bool touch);
    // `touch`: touch play, whose hint speaks of the buttons instead of the keys.
    static spectrail::PauseOverlay& PauseOverlay(platform::Engine& engine, bool touch);

private:
    static void Scenery(platform::Engine& engine);
};

}  // namespace spectrail
