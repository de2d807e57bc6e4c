// Cues play at the volume the game asks times the player's effects volume, read at each cue, so
// a change in the options is heard at the very next one.
#include <gtest/gtest.h>

#include "core/CuePlayer.h"
#include "core/GameSettings.h"
#include "core/PlayerSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/storage/TempFolder.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {
struct CuePlayerTest : spectrail::testing::HostFixture {};
}  // namespace

TEST_F(CuePlayerTest, EachCueIsScaledByTheEffectsVolumeAsItIsThen) {
    TempFolder folder;
    GameSettings& settings = Make<GameSettings>("GameSettings");
    settings.Player().Load(folder.Path() + PlayerSettings::FILE_NAME);
    const auto clip = platform::audio::AudioClip::FromSamples(std::vector<float>(4410, 0.3f), 1,
                                                              host.GetMixer().SampleRate(), "tick");
    const struct {
        float effects;
        float asked;
        float played;
    } cases[] = {{1.0f, 0.4f, 0.4f}, {0.5f, 0.4f, 0.2f}, {0.0f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.25f}};
    for (const auto& c : cases) {
        CuePlayer::ClearHistory();
        settings.Player().SetEffectsVolume(c.effects);
        CuePlayer::Play(clip, c.asked);
        ASSERT_EQ(CuePlayer::History().size(), 1u);
        EXPECT_FLOAT_EQ(CuePlayer::History().back().volume, c.played) << "effects " << c.effects;
    }
}
