#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/Mixer.h"
#include "platform/audio/SpectrumAnalyzer.h"
#include "platform/engine/Log.h"

namespace platform::audio {

namespace {

// Far beyond any song, and small enough that frames stay exact in an int64.
constexpr double MAX_DELAY_SECONDS = 1.0e7;

}  // namespace

AudioSource::AudioSource(Mixer& mixer) : mixer_(&mixer), lastSpectrum_(SpectrumAnalyzer::BIN_COUNT, 0.0f) {}

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Heard at the card's rate, analysed at the clip rate: each bus gets the copy at its own.
    if (clip && mixer_ && clip->SampleRate() != mixer_->RateFor(bus_)) clip = clip->CopyAt(mixer_->RateFor(bus_));
    // Opening the file and sizing its buffers happen here, on the caller's thread, beside the
    // stream they serve: the mixing thread may be reading the old ones until the swap below.
    std::unique_ptr<ClipStream> stream;
    std::vector<int16_t> mixScratch;
    std::vector<int16_t> windowScratch;
    if (clip && clip->Streams()) {
        stream =
            std::make_unique<ClipStream>(clip, mixer_ ? mixer_->GetStreamDecoding() : Mixer::StreamDecoding::OnRead);
        mixScratch.assign(static_cast<size_t>(ClipStream::MAX_READ * clip->Channels()), 0);
        windowScratch.assign(static_cast<size_t>(SpectrumAnalyzer::WINDOW_SIZE * clip->Channels()), 0);
    }
    std::shared_ptr<AudioClip> old;
    std::unique_ptr<ClipStream> oldStream;
    {
        auto lock = mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
        old = std::exchange(clip_, std::move(clip));
        oldStream = std::exchange(stream_, std::move(stream));
        mixScratch_.swap(mixScratch);
        windowScratch_.swap(windowScratch);
        playing_ = false;
        ++clipSerial_;
    }
    // `old` may be the last owner of a whole song, a stream joins its worker, and the old buffers
    // are freed: all outside the lock.
}

void AudioSource::SetVolume(float v) {
    const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    auto lock = mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
    volume_ = clamped;
}

void AudioSource::SetLoop(bool loop) {
    auto lock = mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
    if (playing_ && clip_ && loop_ != loop) {
        const int64_t dsp = Dsp();
        const int64_t length = std::max<int64_t>(1, EndFrame());
        const int64_t elapsed = Elapsed(dsp);
        // Move the start to the beginning of the current pass so the pass plays to its end.
        if (!loop && elapsed > 0) startFrame_ += MixerFrames(elapsed / length * length);
        // A clip that already ended stays ended.
        if (loop && elapsed >= length) playing_ = false;
    }
    loop_ = loop;
}

void AudioSource::SetBus(Bus bus) {
    {
        auto lock = mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
        if (bus_ == bus) return;
        bus_ = bus;
    }
    // A card at another rate than the clip rate: the clip moves to the new bus's copy.
    if (clip_ && mixer_ && clip_->SampleRate() != mixer_->RateFor(bus)) SetClip(clip_);
}

int64_t AudioSource::Elapsed(int64_t dspFrame) const {
    const int64_t frames = dspFrame - startFrame_;
    if (!mixer_ || !clip_ || clip_->SampleRate() == mixer_->SampleRate()) return frames;
    // A silent copy at the clip rate on a card at another: its clip frame is the whole frames of
    // its own rate in the mixer's time, rounded down, so it never reads a sample not yet due.
    const int64_t scaled = frames * clip_->SampleRate();
    const int64_t rate = mixer_->SampleRate();
    return scaled >= 0 ? scaled / rate : -((-scaled + rate - 1) / rate);
}

int64_t AudioSource::MixerFrames(int64_t clipFrames) const {
    if (!mixer_ || !clip_ || clip_->SampleRate() == mixer_->SampleRate()) return clipFrames;
    // The first mixer frame at which Elapsed reaches clipFrames.
    const int64_t scaled = clipFrames * mixer_->SampleRate();
    const int64_t rate = clip_->SampleRate();
    return scaled >= 0 ? (scaled + rate - 1) / rate : -(-scaled / rate);
}

void AudioSource::Play() {
    if (mixer_) StartAt(mixer_->ScheduleFrame());
}

void AudioSource::PlayDelayed(double seconds) {
    if (!mixer_) return;
    const double delay = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, MAX_DELAY_SECONDS);
    StartAt(mixer_->ScheduleFrame() + std::llround(delay * mixer_->SampleRate()));
}

void AudioSource::PlayScheduled(int64_t dspFrame) {
    if (mixer_) StartAt(dspFrame);
}

void AudioSource::StartAt(int64_t dspFrame) {
    if (!clip_) {
        Log::Write("Audio: a source was told to play with no clip; it stays silent");
        return;
    }
    auto lock = mixer_->Lock();
    startFrame_ = dspFrame;
    playing_ = true;
}

void AudioSource::Stop() {
    auto lock = mixer_ ? mixer_->Lock() : std::unique_lock<std::mutex>();
    playing_ = false;
}

int64_t AudioSource::Dsp() const { return mixer_ ? mixer_->DspFrame() : 0; }

bool AudioSource::PlayingAt(int64_t dspFrame) const {
    if (!mixer_ || !playing_ || !clip_) return false;
    if (EndFrame() <= 0) return false;
    return loop_ || Elapsed(dspFrame) < EndFrame();
}

int64_t AudioSource::PositionAt(int64_t dspFrame) const {
    if (!PlayingAt(dspFrame)) return 0;
    const int64_t elapsed = Elapsed(dspFrame);
    if (elapsed <= 0) return 0;
    return loop_ ? elapsed % EndFrame() : elapsed;
}

bool AudioSource::IsPlaying() const { return PlayingAt(Dsp()); }

bool AudioSource::Ended() const {
    if (!mixer_ || !playing_ || !clip_ || loop_) return false;
    return Elapsed(Dsp()) >= EndFrame();
}

int64_t AudioSource::TimeSamples() const { return PositionAt(Dsp()); }

float AudioSource::Time() const {
    if (!clip_) return 0.0f;
    return static_cast<float>(static_cast<double>(TimeSamples()) / clip_->SampleRate());
}

void AudioSource::GetSpectrumData(float* out, int count) {
    if (!out || count <= 0) return;
    const int64_t dsp = Dsp();  // one reading, so the window is one consistent moment
    if (!PlayingAt(dsp)) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    ComputeEndingAt(out, count, Elapsed(dsp));
}

void AudioSource::GetSpectrumDataAt(float* out, int count, int64_t clipFrame) {
    if (!out || count <= 0) return;
    if (!mixer_ || !playing_ || !clip_ || EndFrame() <= 0) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    ComputeEndingAt(out, count, std::max<int64_t>(0, clipFrame));
}

// All 512 bins go into the cache whatever `count` asks, so a later caller asking for more
// still finds them; each bin is worked out on its own, so the copy equals a direct Compute.
void AudioSource::ComputeEndingAt(float* out, int count, int64_t elapsed) {
    const SpectrumKey key{elapsed, clipSerial_, EndFrame(), volume_, loop_};
    if (!(key == lastSpectrumKey_)) {
        SpectrumAnalyzer& analyzer = mixer_->Analyzer();
        float* window = analyzer.Input();
        std::fill(window, window + SpectrumAnalyzer::WINDOW_SIZE, 0.0f);
        FillWindowEndingAt(window, elapsed);
        analyzer.Compute(lastSpectrum_.data(), SpectrumAnalyzer::BIN_COUNT);
        lastSpectrumKey_ = key;
    }
    const int n = std::min(count, SpectrumAnalyzer::BIN_COUNT);
    std::copy(lastSpectrum_.begin(), lastSpectrum_.begin() + n, out);
    std::fill(out + n, out + count, 0.0f);
}

// The window of the samples played before `elapsed` frames since the start. Samples from
// before the start stay zero, even when looping: the source had not sounded yet. The rest is
// read in runs that do not cross the clip's end, so the hot loop is a plain strided copy of
// channel 0.
void AudioSource::FillWindowEndingAt(float* window, int64_t elapsed) const {
    constexpr int N = SpectrumAnalyzer::WINDOW_SIZE;
    const int64_t length = EndFrame();
    const float gain = volume_ / AudioClip::PCM_SCALE;
    int k = static_cast<int>(std::max<int64_t>(0, N - elapsed));
    while (k < N) {
        const int64_t played = elapsed - N + k;
        if (!loop_ && played >= length) break;  // past the end of a clip that does not loop
        const int64_t pos = loop_ ? played % length : played;
        const int run = static_cast<int>(std::min<int64_t>(N - k, length - pos));
        CopyChannel0(window + k, pos, run, gain);
        k += run;
    }
}

void AudioSource::CopyChannel0(float* window, int64_t clipFrame, int frames, float gain) const {
    const int channels = clip_->Channels();
    const int16_t* src = clip_->Pcm() + clipFrame * channels;
    if (stream_) {
        stream_->Read(clipFrame, frames, windowScratch_.data());
        src = windowScratch_.data();
    }
    for (int i = 0; i < frames; ++i) window[i] = static_cast<float>(src[static_cast<ptrdiff_t>(i) * channels]) * gain;
}

void AudioSource::MixInto(float* out, int frames, int64_t dspFrame, int outChannels) const {
    if (!playing_ || !clip_ || volume_ <= 0.0f) return;
    // Only a clip at the mixer's rate can be heard; SetClip and SetBus see that heard ones are.
    if (clip_->SampleRate() != mixer_->SampleRate()) return;
    const int64_t length = EndFrame();
    if (length <= 0) return;
    int64_t elapsed = dspFrame - startFrame_;
    int done = 0;
    if (elapsed < 0) {
        if (-elapsed >= frames) return;
        done = static_cast<int>(-elapsed);
        elapsed = 0;
    }
    while (done < frames) {
        if (!loop_ && elapsed >= length) return;
        const int64_t pos = loop_ ? elapsed % length : elapsed;
        const int n = static_cast<int>(std::min<int64_t>(frames - done, length - pos));
        MixSpan(out + static_cast<ptrdiff_t>(done) * outChannels, outChannels, pos, n);
        done += n;
        elapsed += n;
    }
}

void AudioSource::MixSpan(float* out, int outChannels, int64_t clipFrame, int frames) const {
    if (!stream_) {
        MixPcm(out, outChannels, clip_->Pcm() + clipFrame * clip_->Channels(), frames);
        return;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, ClipStream::MAX_READ);
        stream_->Read(clipFrame + done, n, mixScratch_.data());
        MixPcm(out + static_cast<ptrdiff_t>(done) * outChannels, outChannels, mixScratch_.data(), n);
        done += n;
    }
}

void AudioSource::MixPcm(float* out, int outChannels, const int16_t* in, int frames) const {
    const int inChannels = clip_->Channels();
    const float gain = volume_ / AudioClip::PCM_SCALE;
    if (inChannels == outChannels) {
        for (int i = 0; i < frames * outChannels; ++i) out[i] += in[i] * gain;
    } else if (inChannels == 1) {  // mono clip on a stereo mixer: both sides
        for (int i = 0; i < frames; ++i) out[2 * i] += in[i] * gain, out[2 * i + 1] += in[i] * gain;
    } else {  // stereo clip on a mono mixer: the average
        for (int i = 0; i < frames; ++i) out[i] += (in[2 * i] + in[2 * i + 1]) * (0.5f * gain);
    }
}

}  // namespace platform::audio
