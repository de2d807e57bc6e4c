// The advertising manager: its handlers' log lines in the order the house ads raise them,
// test mode and production units, a fresh banner per visit to the song list, the chance of
// an interstitial, a failed load left alone, and a second copy that gives way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/house/HouseBanner.h"
#include "platform/ads/house/HouseInterstitial.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "shell/AdMobManager.h"
#include "support/EngineFixture.h"

using namespace spectrail;
using platform::ads::AdsBackendKind;
using Lines = std::vector<std::string>;

namespace {

// The manager's own lines, in the order written.
Lines AdLines() {
    // Keeps only lines that start with either prefix: rfind with position 0 can match nowhere but
    // at the beginning. Other lines in the log therefore do not disturb the comparisons.
    Lines out;
    for (const std::string& line : platform::Log::Lines()) {
        if (line.rfind("Ad ", 0) == 0 || line.rfind("Banner ", 0) == 0) out.push_back(line);
    }
    return out;
}

struct AdMobManagerTest : spectrail::testing::EngineFixture {
    // Builds the manager on an inactive object, so the units, the mode and the backend are all set
    // before it becomes active and can use them.
    AdMobManager& Place(AdsBackendKind kind = AdsBackendKind::House, bool testMode = false) {
        platform::Object& o = engine.CreateObject("AdMobManager");
        o.SetActive(false);
        AdMobManager& m = o.AddComponent<AdMobManager>();
        m.bannerID = "pub-banner";
        m.regularAdID = "pub-interstitial";
        m.isTestAd = testMode;
        m.adsOptions.kind = kind;
        m.adsOptions.house.messages = {"tip one", "tip two", "tip three"};
        o.SetActive(true);
        return m;
    }
    // The cast is unchecked, so it is valid only for a manager placed with the House backend and
    // holding an interstitial.
    platform::ads::HouseInterstitial& Interstitial(AdMobManager& m) {
        return static_cast<platform::ads::HouseInterstitial&>(*m.ad);
    }
};

}  // namespace

TEST_F(AdMobManagerTest, HouseAdsReachTheHandlersInTheirOrderAndAClosedInterstitialLoadsTheNext) {
    AdMobManager& m = Place();
    // Gives the interstitial time to load before a banner is asked for, which fixes "Ad Loaded!"
    // ahead of "Banner Loaded!" in the expected lines.
    Frames(2);
    m.ShowBanner(true);
    Frames(1);
    // A chance of 100 passes on every draw, so the test does not depend on the random source.
    ASSERT_TRUE(m.ShowAd(100.0f));
    Frames(1);
    ASSERT_TRUE(m.ad->Showing());
    Interstitial(m).Close();
    Frames(2);
    EXPECT_EQ(AdLines(),
              (Lines{"Ad Loaded!", "Banner Loaded!", "Ad Opening!", "Ad Paid!", "Ad Closed!", "Ad Loaded!"}));
    EXPECT_TRUE(m.ad->IsLoaded()) << "a fresh interstitial waits for the next game over";
    EXPECT_NE(Interstitial(m).Message(), "") << "house ads show one of the game's messages";
}

TEST_F(AdMobManagerTest, AFailedLoadIsLoggedWithItsMessageAndNotRetried) {
    AdMobManager& m = Place(AdsBackendKind::Null);
    Frames(1);
    m.ShowBanner(true);
    // Several frames pass here and again after ShowAd, so a retry would have had time to log a
    // third line.
    Frames(5);
    EXPECT_EQ(AdLines(), (Lines{"Ad Failed: ads are turned off", "Banner Failed: ads are turned off"}));
    EXPECT_TRUE(m.ShowAd(100.0f)) << "the draw passed though nothing could show";
    Frames(5);
    EXPECT_EQ(AdLines().size(), 2u);
    EXPECT_FLOAT_EQ(m.BannerHeight(), 0.0f) << "no banner, no room kept";
}

TEST_F(AdMobManagerTest, TestModeAsksForThePublishedTestUnitsAndProductionNeverDoes) {
    struct Case {
        bool testMode;
        Lines units;
    };
    // Never placed in the engine; it only supplies the default test units.
    const AdMobManager defaults;
    const Case cases[] = {
        {true, {defaults.testRegularAdID, defaults.testBannerID}},
        {false, {"pub-interstitial", "pub-banner"}},
    };
    for (const Case& c : cases) {
        AdMobManager& m = Place(AdsBackendKind::House, c.testMode);
        Frames(1);
        m.ShowBanner(true);
        EXPECT_EQ(m.Backend()->RequestedUnits(), c.units) << "test mode " << c.testMode;
        // The old manager has to be gone before the next case, or the new one would give way to it
        // as a second copy.
        engine.Destroy(m.GetObject());
        Frames(1);
    }
    // The table above takes its values from the defaults and would follow a changed one, so the
    // literal units are pinned here.
    EXPECT_EQ(defaults.testBannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(defaults.testRegularAdID, "ca-app-pub-3940256099942544/1033173712");
}

TEST_F(AdMobManagerTest, EachVisitMakesANewBannerAfterDestroyingTheLastAndHidingKeepsIt) {
    AdMobManager& m = Place();
    Frames(1);
    m.ShowBanner(false);  // before any banner: nothing to do
    EXPECT_EQ(m.bannerView, nullptr);
    for (int visit = 0; visit < 3; ++visit) {
        m.ShowBanner(true);
        Frames(1);
        EXPECT_FLOAT_EQ(m.BannerHeight(), 50.0f);
        m.ShowBanner(false);
        // A hidden banner takes up no room, although its view still exists.
        EXPECT_FLOAT_EQ(m.BannerHeight(), 0.0f);
        ASSERT_NE(m.bannerView, nullptr) << "hiding does not destroy";
        Frames(1);
    }
    int strips = 0;
    // A destroyed object may still be in the engine's list, so the flag is checked too. Three
    // banners were loaded, yet only the last strip may remain.
    for (const auto& o : engine.Objects()) strips += o->Name() == "HouseBanner" && !o->IsDestroyed();
    EXPECT_EQ(strips, 1) << "every earlier banner was destroyed";
    EXPECT_EQ(platform::Log::Count("Banner Loaded!"), 3);
}

TEST_F(AdMobManagerTest, TheDrawPassesAtMostChanceOutOfAHundred) {
    // With this backend nothing ever opens, so thousands of draws can follow one another and only
    // the chance decides the result.
    AdMobManager& m = Place(AdsBackendKind::Null);
    Frames(1);
    struct Case {
        float chance;
        int atLeast;
        int atMost;
    };
    // 2000 draws of 0..99: r <= chance passes, so 80 passes 81 in 100.
    const Case cases[] = {{100.0f, 2000, 2000}, {250.0f, 2000, 2000}, {-1.0f, 0, 0},
                          {80.0f, 1540, 1700},  {0.0f, 5, 45},        {99.0f, 2000, 2000}};
    for (const Case& c : cases) {
        int passed = 0;
        for (int i = 0; i < 2000; ++i) passed += m.ShowAd(c.chance);
        EXPECT_GE(passed, c.atLeast) << c.chance;
        EXPECT_LE(passed, c.atMost) << c.chance;
    }
}

TEST_F(AdMobManagerTest, TheDrawComesFromTheEnginesRandomSource) {
    AdMobManager& m = Place(AdsBackendKind::Null);
    Frames(1);
    auto draws = [&] {
        // Reseeding on each call restarts the sequence, so two calls match only if ShowAd takes
        // its draws from this source.
        engine.GetRandom().Seed(42);
        std::vector<bool> out;
        for (int i = 0; i < 50; ++i) out.push_back(m.ShowAd(50.0f));
        return out;
    };
    const std::vector<bool> first = draws();
    EXPECT_EQ(draws(), first);
    // Both outcomes must occur, since two lists of nothing but passes or nothing but refusals
    // would be equal whatever the source.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(AdMobManagerTest, ASecondCopyGivesWayAndTheFirstKeepsItsBannerAndInterstitial) {
    AdMobManager& first = Place();
    Frames(1);
    first.ShowBanner(true);
    Frames(1);
    // The addresses are kept so that the checks below can tell the same banner and interstitial
    // from replacements.
    platform::ads::BannerView* banner = first.bannerView.get();
    platform::ads::InterstitialAd* ad = first.ad.get();
    // Held as a Ref, which tests false once the object is destroyed; a plain reference would
    // dangle after the copy removes itself.
    platform::Ref<AdMobManager> second = &Place();
    Frames(2);
    EXPECT_EQ(AdMobManager::Instance(), &first);
    EXPECT_FALSE(second) << "the later copy destroyed itself";
    EXPECT_EQ(first.bannerView.get(), banner);
    EXPECT_EQ(first.ad.get(), ad);
    EXPECT_TRUE(first.ad->IsLoaded());
    EXPECT_EQ(platform::Log::Count("Ad Loaded!"), 1) << "the copy started nothing";
    EXPECT_TRUE(first.GetObject().Persistent());
}
