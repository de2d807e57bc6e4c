// The cue template unheard (headless commands): the same cue names and the same random picks
// from the pools as heard, so a headless run's cue history is unchanged, with no sound made.
#include "scenes/GameAssetsTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"

namespace {

using spectrail::GameAssets;
using spectrail::GameAssetsTemplate;

struct CueSet {
    std::vector<std::string> names;  // the single cues, then draws from every pool
    size_t bytes = 0;
};

CueSet Made(GameAssetsTemplate::Cues cues) {
    platform::Log::SetEcho(false);
    platform::host::Host host{platform::host::HostOptions{}};
    platform::Engine& engine = host.GetEngine();
    engine.GetRandom().Seed(7);
    GameAssetsTemplate::Register(engine, host.GetMixer().SampleRate(), cues);
    GameAssets& a = *GameAssets::I();
    CueSet out;
    auto note = [&out](const GameAssets::Clip& clip) {
        ASSERT_NE(clip, nullptr);
        out.names.push_back(clip->Name());
        out.bytes += clip->MemoryBytes();
    };
    for (const auto* clip : {&a.notes_ripple_up, &a.star_available, &a.star_deployed, &a.star_release,
                             &a.ui_lose_multiplier, &a.zub_sudden_death, &a.NewRecord, &a.combo_failed, &a.combo_phase1,
                             &a.combo_phase2, &a.combo_phase3, &a.ui_play}) {
        note(*clip);
    }
    for (int i = 0; i < 6; ++i) {
        note(a.good_note());
        note(a.bad_note());
        note(a.boostlevelup());
        note(a.Crowd());
        note(a.Combo_Complete());
    }
    return out;
}

TEST(GameAssetsTemplateTest, UnheardCuesKeepTheirNamesAndPicksWithoutTheirSound) {
    const CueSet heard = Made(GameAssetsTemplate::Cues::Heard);
    const CueSet unheard = Made(GameAssetsTemplate::Cues::Unheard);
    EXPECT_EQ(unheard.names, heard.names);
    // Heard, the cues hold seconds of sound; unheard, one frame each.
    EXPECT_GT(heard.bytes, 100000u);
    EXPECT_LT(unheard.bytes, heard.bytes / 100);
}

}  // namespace
