// AudioDevice: where the mixed sound goes. Two backends behind this one small interface: the
// SDL device (a real sound card; its callback pulls from the Mixer on SDL's audio thread) and
// the null device (no sound; advances the Mixer with the engine's clock). Open picks one and
// never fails. Leaves out device choice, capture and hot-plugging.
#pragma once

#include <memory>

namespace platform::audio {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Null device: renders until floor(realSeconds * rate) frames in total have been rendered,
    // discarding the sound. Called every frame with the engine's real time. The SDL device
    // ignores it (its callback pulls).
    virtual void Pump(double realSeconds) = 0;
    // Where the sound card is: the seconds of sound it has played (frames handed to it, less the
    // buffer it is still playing) and the SystemClock::Seconds() at which that was so. False for
    // a device without a clock of its own (the null device follows the engine's).
    virtual bool PlayedSeconds(double& played, double& atSystemSeconds) const {
        (void)played;
        (void)atSystemSeconds;
        return false;
    }
    // The SDL device when `wantReal` and a usable sound device exists; otherwise the null
    // device, with one log line when a real one was wanted. The mixer must outlive the device.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, bool wantReal);
};

}  // namespace platform::audio
