// CueSynthesizer: makes the game's sound cues in code (tones, sweeps, chords, noise swells),
// so the project ships no sample files. Every cue is short, mono, and the same on every run.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace spectrail {

class CueSynthesizer {
public:
    using Clip = std::shared_ptr<platform::audio::AudioClip>;

    // `namesOnly`: every cue is one silent frame under its name, for runs that never sound them.
    explicit CueSynthesizer(int sampleRate, bool namesOnly = false) : rate_(sampleRate), namesOnly_(namesOnly) {}

    // A plucked tone: a fast attack and an exponential decay.
    Clip Pluck(const std::string& name, float hz, float seconds, float brightness = 0.3f) const;
    // A glide from one pitch to another.
    Clip Sweep(const std::string& name, float fromHz, float toHz, float seconds) const;
    // Notes one after another, each `step` seconds apart, ringing on.
    Clip Arpeggio(const std::string& name, std::initializer_list<float> hz, float step, float ring) const;
    // Notes struck together.
    Clip Chord(const std::string& name, std::initializer_list<float> hz, float seconds) const;
    // Noise shaped into a swell, like a cheering crowd far away; `seed` makes variants.
    Clip Swell(const std::string& name, float seconds, unsigned seed) const;
    // A low, rough buzz for mistakes.
    Clip Buzz(const std::string& name, float hz, float seconds) const;

private:
    Clip NameOnly(const std::string& name) const;

    int rate_;
    bool namesOnly_;
};

}  // namespace spectrail
