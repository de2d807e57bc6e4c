// Difficulty settings: clamping, the pre-render delay per difficulty, one object for the run.
#include <gtest/gtest.h>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameSettings.h"
#include "support/EngineFixture.h"
#include "support/HostFixture.h"

using namespace spectrail;
using Diff = GameSettings::Diff;

namespace {
struct GameSettingsTest : spectrail::testing::EngineFixture {};
}  // namespace

TEST_F(GameSettingsTest, SetDiffClampsToTheEnumeration) {
    auto& s = Make<GameSettings>();
    const struct {
        int index;
        Diff expected;
    } cases[] = {{-1, Diff::BABY}, {0, Diff::BABY}, {2, Diff::MEDIUM}, {4, Diff::EXPERT}, {9, Diff::EXPERT}};
    for (const auto& c : cases) {
        s.SetDiff(c.index);
        EXPECT_EQ(s.Difficulity, c.expected) << c.index;
    }
}

TEST_F(GameSettingsTest, PreRenderDelayFollowsTheDifficulty) {
    auto& s = Make<GameSettings>();
    s.babyPreRenderDelay = 0.5f;
    s.easyPreRenderDelay = 1.0f;
    s.mediumPreRenderDelay = 1.5f;
    s.hardPreRenderDelay = 2.0f;
    s.expertPreRenderDelay = 2.5f;
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    for (int i = 0; i < 5; ++i) {
        s.SetDiff(i);
        EXPECT_EQ(s.GetPreRederSettings(), expected[i]);
    }
    s.Difficulity = static_cast<Diff>(17);  // outside the list counts as BABY
    EXPECT_EQ(s.GetPreRederSettings(), 0.5f);
}

TEST_F(GameSettingsTest, ConstructionDefaults) {
    auto& s = Make<GameSettings>();
    EXPECT_EQ(s.Difficulity, Diff::MEDIUM);
    EXPECT_EQ(s.CurrentPair(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(s.GetPreRederSettings(), 1.0f);
    EXPECT_FALSE(s.SortItemDescend);
}

TEST_F(GameSettingsTest, SecondObjectDestroysItselfAndTheFirstKeepsItsChoice) {
    engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("GameSettings").AddComponent<GameSettings>(); });
    auto& first = Make<GameSettings>("GameSettings");
    first.SetDiff(3);
    engine.LoadScene(1);
    Frames(2);
    ASSERT_EQ(GameSettings::Instance(), &first);
    EXPECT_EQ(first.Difficulity, Diff::HARD);
    int live = 0;
    for (const auto& o : engine.Objects()) live += o->GetComponent<GameSettings>() != nullptr;
    EXPECT_EQ(live, 1);
}

namespace {

// The game scene's three parts that the set-up touches: settings, the generator and its analyser.
struct SetupLevelTest : spectrail::testing::HostFixture {
    GameSettings& settings = Make<GameSettings>("GameSettings");
    platform::ecs::World& world = MakeWorld();
    LevelGenerater& generator = MakeGenerator();
    JAudio& analyser = Make<JAudio>("JAudio");

    SetupLevelTest() {
        generator.jAudio = &analyser;
        // A pair per difficulty that no other one shares, in either value.
        settings.baby = {1.0f, 0.11f};
        settings.easy = {2.0f, 0.12f};
        settings.medium = {3.0f, 0.13f};
        settings.hard = {4.0f, 0.14f};
        settings.expert = {5.0f, 0.15f};
    }
};

}  // namespace

// Each difficulty's pair lands in the right two places: the note speed in the generator, the
// beat delay in the generator's analyser (not in the generator's own beat delay).
TEST_F(SetupLevelTest, WritesTheChosenPairsSpeedAndBeatDelay) {
    const struct {
        Diff difficulty;
        float speed;
        float beatDelay;
    } cases[] = {
        {Diff::BABY, 1.0f, 0.11f}, {Diff::EASY, 2.0f, 0.12f},   {Diff::MEDIUM, 3.0f, 0.13f},
        {Diff::HARD, 4.0f, 0.14f}, {Diff::EXPERT, 5.0f, 0.15f}, {static_cast<Diff>(7), 1.0f, 0.11f},
    };
    const float generatorsOwn = generator.tuning.beatDelay;
    for (const auto& c : cases) {
        settings.Difficulity = c.difficulty;
        settings.SetupLevel();
        settings.SetupLevel();  // twice is the same as once
        EXPECT_EQ(generator.NoteSpeed(), c.speed) << static_cast<int>(c.difficulty);
        EXPECT_EQ(analyser.BeatDelay(), c.beatDelay) << static_cast<int>(c.difficulty);
        EXPECT_EQ(generator.tuning.beatDelay, generatorsOwn);
    }
}
