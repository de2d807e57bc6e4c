/*
 * Takes the time from the note generator if one exists, else from the current engine, else returns
 * 0.
 */
#include "simulation/NoteClock.h"

#include "audio/LevelGenerater.h"
#include "platform/engine/Engine.h"

namespace spectrail {

float NoteClock::Now() {
    if (LevelGenerater* generator = LevelGenerater::I()) return generator->GetTimeSinceStartUp();
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->GetTime().RealtimeSinceStartup() : 0.0f;
}

}  // namespace spectrail
