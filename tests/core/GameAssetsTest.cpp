// The shared asset holder's cue pools: each read picks one clip of its pool with the engine's
// seeded random numbers, every clip of the pool gets its turn, and an empty pool gives none.
// Clips are tiny ones made from samples; no sound is played.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

struct GameAssetsTest : spectrail::testing::EngineFixture {
    GameAssets& assets = Make<GameAssets>("GameAssets");

    static GameAssets::Pool Clips(std::vector<std::string> names) {
        GameAssets::Pool pool;
        for (auto& name : names) {
            pool.push_back(platform::audio::AudioClip::FromSamples(std::vector<float>(64, 0.1f), 1, 44100, name));
        }
        return pool;
    }
    // The names of `reads` picks from the good-note pool.
    std::vector<std::string> GoodNotePicks(int reads) {
        std::vector<std::string> names;
        for (int i = 0; i < reads; ++i) names.push_back(assets.good_note()->Name());
        return names;
    }
};

}  // namespace

TEST_F(GameAssetsTest, EveryClipOfAPoolGetsPickedAndNothingElse) {
    assets.SetPools(Clips({"good1", "good2", "good3"}), Clips({"bad1", "bad2"}), {}, {}, {});
    engine.GetRandom().Seed(7);
    std::map<std::string, int> counts;
    for (const std::string& name : GoodNotePicks(300)) ++counts[name];
    // A pick stuck on one clip (the first, the last) leaves the others silent.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [name, count] : counts) {
        EXPECT_TRUE(name == "good1" || name == "good2" || name == "good3") << name;
        EXPECT_GT(count, 50) << name << ": a fair pick gives each about 100 of 300";
    }
    std::map<std::string, int> bad;
    for (int i = 0; i < 100; ++i) ++bad[assets.bad_note()->Name()];
    EXPECT_EQ(bad.size(), 2u);
}

TEST_F(GameAssetsTest, PicksFollowTheEnginesSeed) {
    assets.SetPools(Clips({"a", "b", "c", "d"}), {}, {}, {}, {});
    engine.GetRandom().Seed(42);
    const std::vector<std::string> first = GoodNotePicks(40);
    engine.GetRandom().Seed(42);
    EXPECT_EQ(GoodNotePicks(40), first);  // the same game, the same cues
}

TEST_F(GameAssetsTest, EmptyPoolGivesNoClipAndASingleClipIsAlwaysIt) {
    assets.SetPools({}, Clips({"only"}), {}, {}, {});
    EXPECT_EQ(assets.good_note(), nullptr);
    EXPECT_EQ(assets.Crowd(), nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(assets.bad_note()->Name(), "only");
}
