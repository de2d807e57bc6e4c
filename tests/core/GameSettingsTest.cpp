// Difficulty settings: clamping, the pre-render delay per difficulty, one object for the run.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "support/EngineFixture.h"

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
