// SceneIndex: the app's scene list, by index.
#pragma once

namespace spectrail {

enum SceneIndex : int { SPLASH_SCENE = 0, MENU_SCENE = 1, GAME_SCENE = 2 };

}  // namespace spectrail
