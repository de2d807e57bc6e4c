#include "app/ChartPrinter.h"

#include <cstdio>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameSettings.h"
#include "core/NoteComponents.h"
#include "platform/audio/Mixer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace spectrail::app {

namespace {

// The real time at which the audible copy's first sample is heard: the analysed copy began
// (now - its position), the audible one follows a pre-render delay later, and the device's
// output latency after that it reaches the player (as each note is judged that much later), so
// a note's beat is its place in the song on every device, as the headless chart gives it.
double AudibleStart(platform::Engine& engine, JAudio& analyser) {
    const double now = engine.GetTime().RealtimeSinceStartupDouble();
    const double renderPos = analyser.renderAudioSource ? analyser.renderAudioSource->Source().Time() : 0.0;
    GameSettings* settings = GameSettings::Instance();
    const double pre = settings ? settings->GetPreRederSettings() : 1.0;
    auto* mixer = engine.GetServices().Get<platform::audio::Mixer>();
    const double latency = mixer ? mixer->OutputLatency() : 0.0;
    return now - renderPos + pre + latency;
}

}  // namespace

void ChartPrinter::Look(platform::Engine& engine) {
    auto* world = engine.GetServices().Get<platform::ecs::World>();
    LevelGenerater* generator = LevelGenerater::I();
    if (!world || !generator || !generator->JAudio()) return;
    const double audibleStart = AudibleStart(engine, *generator->JAudio());
    world->Manager().ForEach<const NoteTag, const NoteBeatTimeComponent, const NoteIndexComponent>(
        [&](platform::ecs::Entity e, const NoteTag&, const NoteBeatTimeComponent& beat,
            const NoteIndexComponent& lane) {
            if (!seen_.insert({e.index, e.version}).second) return;
            json_.Begin();
            json_.Key("beat");
            json_.Number(static_cast<float>(static_cast<double>(beat.Value) - audibleStart));
            json_.Key("lane");
            json_.Integer(lane.Value);
            json_.End();
            std::printf("%s\n", json_.Text().c_str());
        });
}

}  // namespace spectrail::app
