/*
 * Sums the audible sources into the output block by block and runs the frame counter they are all
 * timed against. Sources register here by raw pointer, and the lock keeps that list steady while a
 * block is mixed. One-shot cues are the voices held by ownership: they move from the playing list
 * to a spare pool and back out for a later cue.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

#include "platform/audio/SpectrumAnalyzer.h"
#include "platform/engine/Log.h"

namespace platform::audio {

namespace {

bool ValidFormat(int sampleRate, int channels) {
    return AudioClip::IsSupportedRate(sampleRate) && (channels == 1 || channels == 2);
}

}  // namespace

// A bad value in either argument replaces both, so 48000 Hz with 6 channels becomes 44100 Hz
// stereo. clipRate_ copies rate_, so rate_ must stay declared first.
Mixer::Mixer(int sampleRate, int channels)
    : rate_(ValidFormat(sampleRate, channels) ? sampleRate : 44100),
      clipRate_(rate_),
      channels_(ValidFormat(sampleRate, channels) ? channels : 2),
      analyzer_(std::make_unique<SpectrumAnalyzer>()) {
    if (!ValidFormat(sampleRate, channels))
        Log::Write("Audio: cannot mix at " + std::to_string(sampleRate) + " Hz with " + std::to_string(channels) +
                   " channels; mixing at 44100 Hz stereo");
    sources_.reserve(64);
}

Mixer::~Mixer() {
    oneShots_.clear();  // they unregister themselves, which takes the lock
    auto lock = Lock();
    for (AudioSource* s : sources_) s->Detach();
}

void Mixer::FollowDeviceRate(int rate) {
    if (!AudioClip::IsSupportedRate(rate)) {
        Log::Write("Audio: cannot mix at the card's " + std::to_string(rate) + " Hz; mixing at " +
                   std::to_string(rate_) + " Hz");
        return;
    }
    rate_ = rate;
}

// The list does not keep the source alive; the returned pointer does.
std::shared_ptr<AudioSource> Mixer::CreateSource() {
    std::shared_ptr<AudioSource> source(new AudioSource(*this));
    auto lock = Lock();
    sources_.push_back(source.get());
    return source;
}

void Mixer::Unregister(AudioSource* source) {
    auto lock = Lock();
    std::erase(sources_, source);
}

// Releasing first lets a voice that has just finished play this very cue. Without a clip the voice
// joins no list, so the caller alone owns it.
std::shared_ptr<AudioSource> Mixer::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume) {
    ReleaseFinishedOneShots();
    auto source = ReusableOneShot();
    if (!clip) {
        Log::Write("Audio: a one-shot cue has no clip; nothing plays");
        return source;
    }
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->Play();
    oneShots_.push_back(source);
    return source;
}

size_t Mixer::ActiveOneShots() const {
    return static_cast<size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const auto& s) { return s->IsPlaying(); }));
}

void Mixer::ReleaseFinishedOneShots() {
    // Finished voices that nobody else holds wait to play the next cue, so a game that plays
    // cues all the time stops making new voices once it has enough.
    if (spareOneShots_.capacity() < MAX_SPARE_ONE_SHOTS) spareOneShots_.reserve(MAX_SPARE_ONE_SHOTS);
    // A use count of 1 means only this list holds the voice, so no caller can still change it once
    // it is reused. Moving it out leaves a null entry for the erase below.
    for (auto& s : oneShots_) {
        if (!s->IsPlaying() && s.use_count() == 1 && spareOneShots_.size() < MAX_SPARE_ONE_SHOTS) {
            s->SetClip(nullptr);  // a spare voice holds no sound
            spareOneShots_.push_back(std::move(s));
        }
    }
    // Must run without the lock: dropping a last reference unregisters the source, which takes it.
    std::erase_if(oneShots_, [](const auto& s) { return !s || !s->IsPlaying(); });
}

std::shared_ptr<AudioSource> Mixer::ReusableOneShot() {
    if (spareOneShots_.empty()) {
        if (oneShots_.capacity() < MAX_SPARE_ONE_SHOTS) oneShots_.reserve(MAX_SPARE_ONE_SHOTS);
        return CreateSource();
    }
    // A previous holder may have changed loop or bus, so both are reset.
    auto source = std::move(spareOneShots_.back());
    spareOneShots_.pop_back();
    source->SetLoop(false);
    source->SetBus(Bus::Master);
    return source;
}

void Mixer::BeginFrame() {
    scheduleFrame_ = DspFrame();
    ReleaseFinishedOneShots();
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (IsPaused()) {
        if (out) std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
        return;
    }
    auto lock = Lock();
    const int64_t dsp = dspFrame_.load(std::memory_order_relaxed);
    if (out) {
        const size_t samples = static_cast<size_t>(frames) * channels_;
        std::fill(out, out + samples, 0.0f);
        for (const AudioSource* s : sources_) {
            if (s->bus_ == Bus::Master) s->MixInto(out, frames, dsp, channels_);
        }
        // Clamped after the sum: two sources at 0.7 give 1.4, written as 1.0.
        std::for_each(out, out + samples, [](float& x) { x = std::clamp(x, -1.0f, 1.0f); });
    }
    // Advances even with no output: 512 frames from 1000 give 1512.
    dspFrame_.store(dsp + frames, std::memory_order_release);
}

}  // namespace platform::audio
