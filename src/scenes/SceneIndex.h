// SceneIndex: the app's scene list, by index.
#pragma once

namespace spectrail {

// The calibration screen comes after the three scenes every game has; the menu's options
// panel leads to it and it leads back to the menu.
enum SceneIndex : int { SPLASH_SCENE = 0, MENU_SCENE = 1, GAME_SCENE = 2, CALIBRATION_SCENE = 3 };

}  // namespace spectrail
