// PermissionDialog: builds the consent dialog that asks for the player's music folders, a
// canvas over the menu with the question and Yes / No buttons, and the SimpleAndroidPerms
// object that shows it. The menu scene calls Build once and keeps the returned object.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class SimpleAndroidPerms;

class PermissionDialog {
public:
    static SimpleAndroidPerms& Build(platform::Engine& engine);
};

}  // namespace spectrail
