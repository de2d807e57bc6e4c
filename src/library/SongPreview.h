// SongPreview: the few seconds of a song the player hears while it is selected in the song list,
// from the middle of the song, faded in and out, at the music volume. It loads a clip and voice
// of its own on the master bus (a long song streams, as the game's load does), so the game's
// copies of the song are never touched. Depends on platform/net for the load and the mixer;
// leaves out looping: one pass, then silence until the next selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"

namespace spectrail {

class SongPreview : public platform::Behaviour {
public:
    static constexpr double LENGTH_SECONDS = 10.0;
    static constexpr double FADE_SECONDS = 1.0;

    // Starts the preview of the song at `path`, ending any other (a load still running is dropped).
    void Play(const std::string& path);
    // Silences the preview at once and drops its load; its voice and clip are let go.
    void Stop();
    // The preview's voice while one is heard or about to be, else null.
    const platform::audio::AudioSource* Source() const { return source_.get(); }
    // The clip frame the preview started from.
    int64_t StartFrame() const { return startFrame_; }

    void Update() override;
    void OnDestroy() override { Stop(); }

    // Where a preview of a clip of `frames` frames at `rate` begins: half its length before the
    // middle, never before the start nor so late that it would run past the end.
    static int64_t StartOf(int64_t frames, int rate);
    // The fade at `t` seconds into a preview of `length` seconds: 0 to 1 over the first
    // FADE_SECONDS, 1 to 0 over the last; 0 outside the preview.
    static double Envelope(double t, double length);

private:
    platform::Coroutine Load(std::string path, uint64_t ticket);
    void Begin(std::shared_ptr<platform::audio::AudioClip> clip);
    static float MusicVolume();

    std::shared_ptr<platform::audio::AudioSource> source_;
    // The load allowed to start a preview; a newer Play or a Stop moves it on.
    uint64_t ticket_ = 0;
    int64_t startFrame_ = 0;
    double length_ = 0.0;
};

}  // namespace spectrail
