// Vibration: the component that buzzes the device once per Vibrate. It uses the device it
// was given, else the engine's VibrationDevice service, else the gamepad rumble. With no
// device connected it does nothing but say so in the log, once per process, when it wakes
// or first tries. Patterns and strengths beyond one fixed buzz are left out.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/ui/VibrationDevice.h"

namespace platform::ui {

class Vibration : public Behaviour {
public:
    // One buzz, like a phone's default vibration.
    static constexpr float kStrength = 1.0f;
    static constexpr float kSeconds = 0.3f;

    Vibration() = default;
    // Uses this device, which must outlive the component.
    explicit Vibration(VibrationDevice& device) : device_(&device) {}

    void Awake() override;
    void Vibrate();

private:
    VibrationDevice& Device();
    void CheckConnected(VibrationDevice& device);

    VibrationDevice* device_ = nullptr;  // given at construction, else none
    std::unique_ptr<VibrationDevice> own_;
};

}  // namespace platform::ui
