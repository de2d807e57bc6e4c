// A headless host (manual clock at 60 frames per second, null audio device, tweens) for tests
// of game objects that play sound or move things, plus an entity world as the game scene has.
#pragma once

#include <gtest/gtest.h>

#include "audio/LevelGenerater.h"
#include "platform/ecs/WorldBehaviour.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"

namespace spectrail::testing {

class HostFixture : public ::testing::Test {
protected:
    HostFixture() {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.Step();
    }
    float Now() { return engine.GetTime().RealtimeSinceStartup(); }
    template <class T>
    T& Make(const char* name = "object") {
        return engine.CreateObject(name).AddComponent<T>();
    }
    platform::ecs::World& MakeWorld() {
        return engine.CreateObject("EntityWorld").AddComponent<platform::ecs::WorldBehaviour>().GetWorld();
    }
    // A note generator with its six note templates, as the game scene makes it (after the world).
    LevelGenerater& MakeGenerator() {
        platform::Object& root = engine.CreateObject("templates");
        root.SetActive(false);
        platform::Object& o = engine.CreateObject("LevelGenerater");
        o.SetActive(false);
        auto& generator = o.AddComponent<LevelGenerater>();
        for (int i = 0; i < 6; ++i) generator.noteTemplates.push_back(&engine.CreateObject("note", &root));
        o.SetActive(true);
        return generator;
    }

    platform::host::Host host{platform::host::HostOptions{}};
    platform::Engine& engine = host.GetEngine();
};

}  // namespace spectrail::testing
