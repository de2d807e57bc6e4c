#include "app/BandsCommand.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/JsonWriter.h"
#include "app/StreamingThreshold.h"
#include "audio/JAudio.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"

namespace spectrail::app {

namespace {

// The generator's own defaults: what the analyser sees when no difficulty is applied.
constexpr float DEFAULT_BEAT_DELAY = 0.05f;
constexpr float DEFAULT_PRE_RENDER = 1.0f;

struct BandsPrinter : platform::Behaviour {
    JAudio* analyser = nullptr;
    JsonWriter json;

    void I_OnBeatEvent(GameEvents&, const GameEvents::BeatArgs& e) {
        json.Begin();
        json.Key("t");
        json.Number(GetEngine().GetTime().RealtimeSinceStartup());
        json.Key("render");
        json.Number(analyser->renderAudioSource->Source().Time());
        json.Key("player");
        json.Number(analyser->PlayerAudioSource()->Time());
        json.Key("bands");
        json.Array(e.Samples);
        json.End();
        std::fwrite(json.Text().data(), 1, json.Text().size(), stdout);
        std::fputc('\n', stdout);
    }
};

// Ends the analysis in the frame after the analysed copy has played out, before the analyser's
// step of that frame: a step then would read a stopped copy and print its position as 0. It is
// created before the analyser, so its Update runs first in every frame.
struct BandsStop : platform::Behaviour {
    JAudio* analyser = nullptr;
    bool ended = false;

    void Update() override {
        if (!analyser || !analyser->isActive || analyser->renderAudioSource->Source().IsPlaying()) return;
        analyser->isActive = false;
        ended = true;
    }
};

void SetAllPreRenderDelays(GameSettings& settings, float seconds) {
    settings.babyPreRenderDelay = settings.easyPreRenderDelay = settings.mediumPreRenderDelay =
        settings.hardPreRenderDelay = settings.expertPreRenderDelay = seconds;
}

// Why the words cannot run, or nothing when they can.
std::string BadWords(CommandLine& cl, double& beatDelay, double& preRender) {
    if (!cl.Ok() || !cl.Number("beat-delay", beatDelay) || !cl.Number("pre-render", preRender)) return cl.Error();
    if (cl.Positional().size() != 1) return "one song file, please";
    // A delay is how far behind the sound the analysis runs: it cannot run ahead of it.
    if (beatDelay < 0.0) return "--beat-delay must not be negative";
    if (preRender < 0.0) return "--pre-render must not be negative";
    return "";
}

}  // namespace

std::string BandsCommand::Usage() { return "usage: spectrail bands FILE [--beat-delay S] [--pre-render S]"; }

int BandsCommand::Run(const std::vector<std::string>& args) {
    CommandLine cl(args, {"beat-delay", "pre-render"}, {});
    double beatDelay = DEFAULT_BEAT_DELAY;
    double preRender = DEFAULT_PRE_RENDER;
    if (const std::string why = BadWords(cl, beatDelay, preRender); !why.empty()) {
        std::fprintf(stderr, "%s\n%s\n", why.c_str(), Usage().c_str());
        return ExitCode::BAD_WORDS;
    }

    platform::host::HostOptions options;
    options.streamAfterSeconds = StreamingThreshold::FromEnvironment();
    options.endOnStopSignal = true;
    // The song decodes on a worker while the analysis runs here, as `chart` and `simulate` do.
    options.decodeOnWorker = true;
    platform::host::Host host(options);
    platform::Engine& engine = host.GetEngine();
    // The analysed copy's decoding starts with the load, on its worker, while the file is measured.
    auto clip = platform::audio::AudioClip::LoadFile(cl.Positional()[0], host.GetMixer().SampleRate(),
                                                     host.GetMixer().StreamAfterSeconds(),
                                                     platform::audio::AudioClip::FirstCopy::DecodedNow);
    if (!clip) return ExitCode::UNUSABLE;  // the loader has said why, on stderr

    auto& settings = engine.CreateObject("GameSettings").AddComponent<GameSettings>();
    SetAllPreRenderDelays(settings, static_cast<float>(preRender));

    auto& stop = engine.CreateObject("BandsStop").AddComponent<BandsStop>();
    platform::Object& analyserObject = engine.CreateObject("JAudio");
    auto render = host.GetMixer().CreateSource();
    render->SetBus(platform::audio::Bus::Silent);  // analysed, never heard
    analyserObject.AddComponent<platform::audio::AudioSourceComponent>(render);
    auto& analyser = analyserObject.AddComponent<JAudio>();
    analyser.playerAudioSource =
        &engine.CreateObject("PlayerAudio")
             .AddComponent<platform::audio::AudioSourceComponent>(host.GetMixer().CreateSource());

    stop.analyser = &analyser;
    auto& printer = engine.CreateObject("BandsPrinter").AddComponent<BandsPrinter>();
    printer.analyser = &analyser;
    const EventConnection printing = GameEvents::I()->OnBeatEvent.Subscribe<&BandsPrinter::I_OnBeatEvent>(&printer);

    analyser.StartRenderSong(clip, static_cast<float>(beatDelay), true, true, false);
    // The analysed copy is the one that matters: once it has played out, every step is done.
    const double limit = analyser.playDelay + clip->Length() + preRender + 5.0;
    while (engine.GetTime().RealtimeSinceStartupDouble() < limit) {
        host.Step();
        if (stop.ended) break;
    }
    std::fflush(stdout);
    return ExitCode::OK;
}

}  // namespace spectrail::app
