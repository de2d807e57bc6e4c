// A headless engine on the manual clock at 60 frames per second, for tests of game objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"

namespace spectrail::testing {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Step();
            engine.Frame();
        }
    }
    template <class T>
    T& Make(const char* name = "object") {
        return engine.CreateObject(name).AddComponent<T>();
    }

    platform::ManualClock* clock = new platform::ManualClock(1.0 / 60.0);
    platform::Engine engine{std::unique_ptr<platform::Clock>(clock)};
};

}  // namespace spectrail::testing
