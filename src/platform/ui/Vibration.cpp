// Vibration: finds the device to buzz and tells the log, once per process, that there is none.
// That one flag is the module's only process-wide state: a desktop without a pad is normal,
// and a line per miss would bury the log.
#include "platform/ui/Vibration.h"

#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/GamepadVibration.h"

namespace platform::ui {

namespace {

// Said once per process: a desktop without a pad is normal, and a miss must not log every time.
std::atomic<bool> gToldNoDevice{false};

void TellNoDeviceOnce() {
    if (!gToldNoDevice.exchange(true)) Log::Write("No vibration device; vibration is off");
}

}  // namespace

void Vibration::Awake() { CheckConnected(Device()); }

void Vibration::Vibrate() {
    VibrationDevice& device = Device();
    if (!device.Connected()) {
        TellNoDeviceOnce();
        return;
    }
    device.Rumble(kStrength, kSeconds);
}

VibrationDevice& Vibration::Device() {
    if (device_) return *device_;
    // Looked up every time, not kept: whoever provides the service may withdraw it.
    if (auto* service = GetEngine().GetServices().Get<VibrationDevice>()) return *service;
    if (!own_) own_ = std::make_unique<GamepadVibration>();
    return *own_;
}

void Vibration::CheckConnected(VibrationDevice& device) {
    if (!device.Connected()) TellNoDeviceOnce();
}

}  // namespace platform::ui
