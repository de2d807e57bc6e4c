// Particle effects: they play when woken, run for their duration, and start again from the
// beginning when their object comes back after being inactive (how pooled hit effects replay).
// Runs on a headless engine on the manual clock, at 60 frames per second.
#include <gtest/gtest.h>

#include "platform/ui/ParticleEffect.h"
#include "support/EngineFixture.h"

using namespace platform::ui;

namespace {
using ParticleEffectTest = spectrail::testing::EngineFixture;
}  // namespace

TEST_F(ParticleEffectTest, PlaysWhenWokenAndStopsAfterItsDuration) {
    ParticleEffect& fx = Make<ParticleEffect>();
    fx.SetDuration(0.5f);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.RestartCount(), 1);
    Frames(21);  // the engine's first frame has no delta: 20 steps of 1/60 s
    EXPECT_NEAR(fx.PlayTime(), 20.0f / 60.0f, 1e-5f);
    Frames(20);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_EQ(fx.PlayTime(), 0.0f);
}

TEST_F(ParticleEffectTest, RestartsWhenItsObjectComesBackAfterBeingInactive) {
    platform::Object& pool = engine.CreateObject("fx pool");
    platform::Object& copy = engine.CreateObject("fx copy", &pool);
    ParticleEffect& fx = copy.AddComponent<ParticleEffect>();
    fx.SetDuration(0.25f);
    Frames(40);  // played to its end
    ASSERT_FALSE(fx.IsPlaying());

    copy.SetActive(false);
    Frames(1);
    copy.SetActive(true);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.RestartCount(), 2);
    EXPECT_EQ(fx.PlayTime(), 0.0f);

    Frames(5);
    pool.SetActive(false);  // the parent going dark counts the same
    Frames(2);
    pool.SetActive(true);
    EXPECT_EQ(fx.RestartCount(), 3);
    EXPECT_EQ(fx.PlayTime(), 0.0f);
}

TEST_F(ParticleEffectTest, OffAndOnWithinOneFrameRestarts) {
    ParticleEffect& fx = Make<ParticleEffect>();
    Frames(10);
    fx.GetObject().SetActive(false);
    fx.GetObject().SetActive(true);  // the pooled hit effect's restart
    EXPECT_EQ(fx.RestartCount(), 2);
    EXPECT_EQ(fx.PlayTime(), 0.0f);
    Frames(1);
    EXPECT_EQ(fx.RestartCount(), 2);
}

TEST_F(ParticleEffectTest, PlayDoesNotCutARunningPlayButStopEndsIt) {
    ParticleEffect& fx = Make<ParticleEffect>();
    Frames(10);
    fx.Play();
    EXPECT_EQ(fx.RestartCount(), 1);
    EXPECT_GT(fx.PlayTime(), 0.0f);
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    EXPECT_EQ(fx.RestartCount(), 2);
}

TEST_F(ParticleEffectTest, WithoutPlayOnAwakeItWaitsForPlay) {
    platform::Object& o = engine.CreateObject("fx");
    o.SetActive(false);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.SetPlayOnAwake(false);
    o.SetActive(true);
    Frames(3);
    o.SetActive(false);
    Frames(1);
    o.SetActive(true);
    Frames(1);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_EQ(fx.RestartCount(), 0);
}

TEST_F(ParticleEffectTest, ColourFollowsTheGradientOverThePlayAndLoopsAround) {
    ParticleEffect& fx = Make<ParticleEffect>();
    fx.SetColorOverLifetime(Gradient{{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 1.0f}}});
    fx.SetLooping(true);
    Frames(31);  // half of the default 1 s
    EXPECT_NEAR(fx.CurrentColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(fx.CurrentColor().b, 0.5f, 1e-4f);
    Frames(60);  // a loop later, half way again, still playing
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_NEAR(fx.CurrentColor().r, 0.5f, 1e-3f);
}
