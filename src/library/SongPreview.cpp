// SongPreview: the load, the start in the middle and the fade. The fade follows the voice's own
// sample clock, read once a frame, so it keeps to the song however long a frame takes; the
// music volume is read every frame, so moving it in the options is heard at once.
#include "library/SongPreview.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/FileRequest.h"
#include "platform/net/Url.h"

namespace spectrail {

using platform::net::FileRequest;
using platform::net::Url;

namespace {
platform::audio::Mixer* MixerOf(platform::Engine& engine) { return engine.GetServices().Get<platform::audio::Mixer>(); }
}  // namespace

void SongPreview::Play(const std::string& path) {
    Stop();
    StartCoroutine(Load(path, ticket_));
}

void SongPreview::Stop() {
    ++ticket_;
    if (source_) source_->Stop();
    source_.reset();
}

platform::Coroutine SongPreview::Load(std::string path, uint64_t ticket) {
    FileRequest request = FileRequest::ForAudioClip(path);
    request.SetUrl(Url::LoopbackToFile(request.Url()));
    co_await request.Send();
    if (ticket != ticket_) co_return;  // another song was selected, or Play pressed, meanwhile
    std::string error;
    auto clip = request.GetAudioClip(error);
    if (!clip) {
        // No preview is no harm: the song may still play (or fail with its own line at Play).
        platform::Log::Write("No preview of " + path + ": " + error);
        co_return;
    }
    Begin(std::move(clip));
}

void SongPreview::Begin(std::shared_ptr<platform::audio::AudioClip> clip) {
    platform::audio::Mixer* mixer = MixerOf(GetEngine());
    if (!mixer) return;
    source_ = mixer->CreateSource();
    source_->SetBus(platform::audio::Bus::Master);
    source_->SetLoop(false);
    source_->SetVolume(0.0f);
    source_->SetClip(std::move(clip));
    const auto& playing = *source_->Clip();  // at the mixer's rate
    const int rate = mixer->SampleRate();
    startFrame_ = StartOf(playing.Frames(), rate);
    length_ = std::min(LENGTH_SECONDS, static_cast<double>(playing.Frames()) / rate);
    // A start that far in the past begins that far into the clip.
    source_->PlayScheduled(mixer->ScheduleFrame() - startFrame_);
}

void SongPreview::Update() {
    if (!source_) return;
    platform::audio::Mixer* mixer = MixerOf(GetEngine());
    const double t = mixer ? static_cast<double>(source_->TimeSamples() - startFrame_) / mixer->SampleRate() : 0.0;
    if (!source_->IsPlaying() || t >= length_) {
        Stop();
        return;
    }
    source_->SetVolume(static_cast<float>(Envelope(t, length_)) * MusicVolume());
}

int64_t SongPreview::StartOf(int64_t frames, int rate) {
    const auto window = static_cast<int64_t>(LENGTH_SECONDS * rate);
    return std::clamp<int64_t>(frames / 2 - window / 2, 0, std::max<int64_t>(0, frames - window));
}

double SongPreview::Envelope(double t, double length) {
    if (!(t >= 0.0) || t >= length) return 0.0;
    const double fade = std::min(FADE_SECONDS, length / 2.0);
    return std::clamp(std::min(t, length - t) / fade, 0.0, 1.0);
}

float SongPreview::MusicVolume() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? settings->Player().MusicVolume() : 1.0f;
}

}  // namespace spectrail
