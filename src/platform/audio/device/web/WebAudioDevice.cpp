#include "platform/audio/device/web/WebAudioDevice.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

namespace platform::audio {

namespace {

// The context SDL opens its device on, made first at the mixer's rate (SDL keeps a context it
// finds). Left to itself the browser picks the hardware's rate, and SDL's converter then holds
// back a varying part of a buffer, so no buffer the page plays is one the mixer rendered.
// clang-format off
EM_JS(void, app_web_audio_prepare, (int rate), {
    if (typeof Module['SDL2'] === 'undefined') Module['SDL2'] = {};
    var sdl = Module['SDL2'];
    if (sdl.audioContext) return;
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return;
    try {
        sdl.audioContext = new Context({ sampleRate: rate, latencyHint: 'interactive' });
    } catch (e) {
        sdl.audioContext = new Context();
    }
    if (typeof autoResumeAudioContext === 'function') autoResumeAudioContext(sdl.audioContext);
});
// clang-format on

// clang-format off
EM_JS(int, app_web_audio_rate, (), {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext ? sdl.audioContext.sampleRate : 0;
});
// clang-format on

// Wraps SDL's buffer callback: before SDL fills a buffer, note how many milliseconds from now its
// first frame comes out of the speaker. The node says when the context plays it (playbackTime);
// getOutputTimestamp pairs a context time with the moment the output played it, which covers
// the context's base and output latency. The first buffers after a start are skipped, then the
// median of the next ones is the latency the mixer is told once, so a note is judged where its
// sound is heard; each buffer's own figure then moves the clock by how far it is from that.
// clang-format off
EM_JS(void, app_web_audio_watch, (), {
    var sdl = Module['SDL2'];
    var node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (!node || !node.onaudioprocess) return;
    var fill = node.onaudioprocess;
    var timing = sdl.appTiming = { heardInMs: NaN, latencyMs: NaN, buffers: 0, samples: [] };
    var SKIPPED = 16, MEASURED = 32;
    node.onaudioprocess = function (e) {
        var context = sdl.audioContext;
        var now = performance.now();
        var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
        var heardIn;
        if (stamp && stamp.performanceTime > 0) {
            heardIn = stamp.performanceTime + (e.playbackTime - stamp.contextTime) * 1000 - now;
        } else {
            heardIn = (e.playbackTime - context.currentTime + (context.baseLatency || 0) + (context.outputLatency || 0)) * 1000;
        }
        timing.heardInMs = heardIn;
        timing.buffers++;
        if (isNaN(timing.latencyMs) && timing.buffers > SKIPPED) {
            timing.samples.push(heardIn);
            if (timing.samples.length >= MEASURED) {
                timing.samples.sort(function (a, b) { return a - b; });
                timing.latencyMs = timing.samples[timing.samples.length >> 1];
                timing.samples = [];
            }
        }
        fill(e);
    };
});
// clang-format on

// Seconds the buffer last handed over starts later (+) or earlier (-) than the latency told;
// 0 until that latency is known.
// clang-format off
EM_JS(double, app_web_audio_lateness, (), {
    var timing = Module['SDL2'] && Module['SDL2'].appTiming;
    if (!timing || isNaN(timing.latencyMs) || isNaN(timing.heardInMs)) return 0;
    return (timing.heardInMs - timing.latencyMs) / 1000;
});
// clang-format on

// The latency measured, in seconds; negative until it is.
// clang-format off
EM_JS(double, app_web_audio_latency, (), {
    var timing = Module['SDL2'] && Module['SDL2'].appTiming;
    return timing && !isNaN(timing.latencyMs) ? timing.latencyMs / 1000 : -1;
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::TryOpen(Mixer& mixer, std::string& reason,
                                                        std::shared_ptr<void>& leftOpen) {
    app_web_audio_prepare(mixer.SampleRate());
    std::unique_ptr<SdlAudioDevice> sdl = SdlAudioDevice::TryOpen(mixer, reason, leftOpen);
    if (!sdl) return nullptr;
    std::unique_ptr<WebAudioDevice> device(new WebAudioDevice(mixer, std::move(sdl)));
    const int rate = app_web_audio_rate();
    if (rate != mixer.SampleRate()) {
        Log::Write("Audio: the page plays at " + std::to_string(rate) + " Hz, not the mixer's " +
                   std::to_string(mixer.SampleRate()) + " Hz; the clock follows SDL's buffers alone");
        return device;
    }
    app_web_audio_watch();
    device->timed_ = true;
    return device;
}

void WebAudioDevice::Pump(double realSeconds) {
    sdl_->Pump(realSeconds);
    if (!timed_ || latencyTold_) return;
    const double latency = app_web_audio_latency();
    if (latency < 0.0) return;
    mixer_.SetOutputLatency(latency);
    latencyTold_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "Audio: the browser plays the sound %.1f ms after it is mixed", latency * 1000.0);
    Log::Write(line);
}

bool WebAudioDevice::PlayedSeconds(double& played, double& atSystemSeconds) const {
    if (!sdl_->PlayedSeconds(played, atSystemSeconds)) return false;
    // A buffer heard later than the latency told began, as far as the ear goes, that much
    // further back: the clock that follows it is held back by as much (and the reverse).
    if (latencyTold_) played -= app_web_audio_lateness();
    return true;
}

}  // namespace platform::audio
