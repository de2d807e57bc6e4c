// House ads: loads that complete a frame later, messages in turn, the banner's strip and the
// room it keeps, the interstitial's Close button, keys and taps that close it, links through the URL opener
// service, the null backend's failures, and no socket opened on the way.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ads/AdsBackend.h"
#include "platform/ads/house/HouseAdsBackend.h"
#include "platform/ads/house/HouseBanner.h"
#include "platform/ads/house/HouseInterstitial.h"
#include "platform/ads/null/NullAdsBackend.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/url/UrlOpener.h"
#include "support/EngineFixture.h"
#include "support/KeyPress.h"

using namespace platform::ads;

namespace {

// Takes the place of the browser. The address is noted before the answer is decided, so refused
// ones are in the list too, and an error text is written only on refusal.
class RecordingOpener : public platform::url::UrlOpener {
public:
    bool OpenUrl(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (refuse) error = "no browser";
        return !refuse;
    }
    std::vector<std::string> opened;
    bool refuse = false;
};

// Every event of an ad, written as it arrives.
void Record(AdEvents& ad, std::vector<std::string>& into) {
    ad.OnAdOpening.Add([&into] { into.push_back("opening"); });
    ad.OnAdLoaded.Add([&into] { into.push_back("loaded"); });
    ad.OnAdFailedToLoad.Add([&into](const std::string& m) { into.push_back("failed: " + m); });
    ad.OnAdClosed.Add([&into] { into.push_back("closed"); });
    ad.OnPaidEvent.Add([&into](int64_t v) { into.push_back("paid " + std::to_string(v)); });
}

// Searches depth first below the root; the root's own name is not looked at. An object with the
// right name but no Button gives null, so callers check the result before they click.
platform::ui::Button* ButtonNamed(platform::Object& root, const std::string& name) {
    for (platform::Transform* child : root.GetTransform().Children()) {
        platform::Object& o = child->GetObject();
        if (o.Name() == name) return o.GetComponent<platform::ui::Button>();
        if (auto* found = ButtonNamed(o, name)) return found;
    }
    return nullptr;
}

// Sockets this process holds, read from its open file descriptors.
int OpenSockets() {
    int sockets = 0;
    DIR* fds = opendir("/proc/self/fd");
    // Without a readable /proc the answer is -1, which callers must tell apart from a count.
    if (!fds) return -1;
    while (dirent* entry = readdir(fds)) {
        char target[256] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminating zero, so the text is cut by the returned length. It fails
        // for "." and "..", which are not links, and those entries are passed over.
        const ssize_t n = readlink(path.c_str(), target, sizeof(target) - 1);
        // On Linux the link of a socket reads "socket:[number]"; rfind from position 0 tests for
        // that beginning only.
        if (n > 0 && std::string(target, static_cast<size_t>(n)).rfind("socket:", 0) == 0) ++sockets;
    }
    closedir(fds);
    return sockets;
}

struct HouseAdsTest : spectrail::testing::EngineFixture {
    HouseAdsTest() {
        // The opener and the options come first because the backend is opened from them; a test
        // that changes the options afterwards opens the backend again.
        engine.GetServices().Provide<platform::url::UrlOpener>(&opener);
        options.house.messages = {"first tip", "second tip"};
        options.house.title = "A tip";
        options.house.linkUrl = "file:///usr/share/app/help.html";
        options.house.linkText = "Help";
        backend = AdsBackend::Open(engine, options);
    }
    ~HouseAdsTest() override {
        // The backend goes while the engine and the opener are still there. The service is
        // withdrawn after it, since the opener is a member and is destroyed before the engine in
        // the base class.
        backend.reset();
        engine.GetServices().Provide<platform::url::UrlOpener>(nullptr);
    }

    RecordingOpener opener;
    AdsOptions options;
    std::unique_ptr<AdsBackend> backend;
};

}  // namespace

TEST_F(HouseAdsTest, AnInterstitialLoadsNextFrameShowsOnceAndReportsItsWholeCycleInOrder) {
    auto ad = backend->CreateInterstitial("unit-i");
    std::vector<std::string> events;
    Record(*ad, events);
    ad->LoadAd(AdRequest::Builder().Build());
    EXPECT_FALSE(ad->IsLoaded()) << "a load answers in a later frame";
    Frames(1);
    ASSERT_TRUE(ad->IsLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));

    ad->Show();
    EXPECT_TRUE(ad->Showing());
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once per load";
    Frames(1);
    // The cast holds because the options leave the kind at its default, which gives the house
    // backend; the null backend has to be asked for.
    auto& house = static_cast<HouseInterstitial&>(*ad);
    ASSERT_NE(house.Root(), nullptr);
    EXPECT_EQ(house.Message(), "first tip");
    ASSERT_NE(house.Root()->GetComponent<platform::ui::Canvas>(), nullptr);
    // Canvases with a higher order are drawn on top, so an interstitial covers a banner that is up
    // at the same time.
    EXPECT_GT(house.Root()->GetComponent<platform::ui::Canvas>()->SortOrder(), HouseBanner::kSortOrder);

    platform::ui::Button* close = ButtonNamed(*house.Root(), "CloseButton");
    ASSERT_NE(close, nullptr) << "the interstitial has a visible close button";
    EXPECT_TRUE(close->Click());
    EXPECT_FALSE(ad->Showing());
    // Showing turns false with the click itself, but the closing event and the removal of the
    // objects follow in later frames.
    Frames(2);
    // A paid event is raised even though its value is 0, so an app that waits for the full cycle
    // gets every step.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "paid 0", "closed"}));
    EXPECT_EQ(house.Root(), nullptr) << "a closed interstitial leaves nothing on screen";
    EXPECT_EQ(engine.Find("HouseInterstitial"), nullptr);
}

TEST_F(HouseAdsTest, EscapeClosesAShownInterstitialAndAnUnloadedOneNeverShows) {
    auto ad = backend->CreateInterstitial("unit-i");
    std::vector<std::string> events;
    Record(*ad, events);
    // Showing without a load is ignored and not kept for later; after the load below, Show has to
    // be called again.
    ad->Show();
    EXPECT_FALSE(ad->Showing()) << "nothing loaded, nothing shown";
    ad->LoadAd(AdRequest::Builder().Build());
    Frames(1);
    ad->Show();
    Frames(1);
    ASSERT_TRUE(ad->Showing());
    // The key is queued for the coming frame, so the one after this call is the frame in which the
    // interstitial sees it.
    spectrail::testing::PressKeyNextFrame(engine, platform::Key::Escape);
    Frames(1);
    EXPECT_FALSE(ad->Showing());
    Frames(1);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(HouseAdsTest, TheBannerShowsMessagesInTurnKeepsItsStripAndGoesWhenHiddenOrDestroyed) {
    auto banner = backend->CreateBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
    std::vector<std::string> events;
    Record(*banner, events);
    banner->LoadAd(AdRequest::Builder().Build());
    // Unlike an interstitial, a banner may be shown before its load has answered: it takes its
    // room at once and appears with its message a frame later.
    banner->Show();
    EXPECT_FLOAT_EQ(banner->HeightPoints(), 50.0f) << "the room is kept from Show on";
    Frames(1);
    auto& house = static_cast<HouseBanner&>(*banner);
    ASSERT_NE(house.Root(), nullptr);
    EXPECT_TRUE(house.Root()->ActiveSelf());
    EXPECT_TRUE(house.Root()->Persistent()) << "the banner is the ads layer's, not the scene's";
    EXPECT_EQ(house.Message(), "first tip");
    ASSERT_NE(house.Root()->GetComponentInChildren<platform::ui::Text>(), nullptr);
    EXPECT_EQ(house.Root()->GetComponentInChildren<platform::ui::Text>()->GetText(), "first tip");
    // Positions are fractions of the screen with y growing downwards, so a value near 1 is the
    // bottom.
    EXPECT_GT(house.Root()->GetTransform().Children().front()->WorldPosition().y, 0.9f) << "at the bottom";

    // Hiding only deactivates the object and gives the room back; the banner is still there until
    // Destroy.
    banner->Hide();
    EXPECT_FALSE(house.Root()->ActiveSelf());
    EXPECT_FLOAT_EQ(banner->HeightPoints(), 0.0f);

    // The turn of the messages belongs to the backend and not to the ad, so another banner of the
    // same unit goes on with the second tip. It takes its message on loading, without being shown.
    auto second = backend->CreateBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
    second->LoadAd(AdRequest::Builder().Build());
    Frames(1);
    EXPECT_EQ(static_cast<HouseBanner&>(*second).Message(), "second tip");

    banner->Destroy();
    // The objects go in the next frame. The ad itself lives on until its pointer is dropped, so
    // Root can still be asked and answers null.
    Frames(1);
    EXPECT_EQ(house.Root(), nullptr);
    // Being shown, hidden and destroyed raises no event on a banner; opening and closed belong to
    // a click on it.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    // Each request is listed, with repeats kept.
    EXPECT_EQ(backend->RequestedUnits(), (std::vector<std::string>{"unit-b", "unit-b"}));
}

TEST_F(HouseAdsTest, AClickOnTheBannerOpensTheAppsPageBetweenOpeningAndClosed) {
    auto banner = backend->CreateBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
    std::vector<std::string> events;
    Record(*banner, events);
    banner->LoadAd(AdRequest::Builder().Build());
    banner->Show();
    Frames(1);
    platform::ui::Button* strip = ButtonNamed(*static_cast<HouseBanner&>(*banner).Root(), "BannerStrip");
    ASSERT_NE(strip, nullptr);
    // Set before the click so that the refusal takes the whole path: the address is tried once,
    // the failure is logged with its reason, and closed still follows opening, so an app that
    // paused on opening can go on.
    opener.refuse = true;
    strip->Click();
    Frames(1);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"file:///usr/share/app/help.html"}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(platform::Log::Count("Could not open file:///usr/share/app/help.html: no browser"), 1);
}

TEST_F(HouseAdsTest, AnAdDestroyedBeforeItsLoadAnswersHearsNothing) {
    auto ad = backend->CreateInterstitial("unit-i");
    int heard = 0;
    ad->OnAdLoaded.Add([&heard] { ++heard; });
    ad->LoadAd(AdRequest::Builder().Build());
    // Destroyed between the request and the frame that would answer it. The pending answer has to
    // be dropped with the ad, or it would call handlers of an object that is gone.
    ad.reset();
    Frames(2);
    EXPECT_EQ(heard, 0);
}

TEST_F(HouseAdsTest, AWholeRoundOfHouseAdsOpensNoSocket) {
    // The process may hold sockets of its own already, so the test compares two counts instead of
    // expecting none.
    const int before = OpenSockets();
    // Without this check a failed count would give -1 both times and the comparison at the end
    // would pass without having looked at anything.
    ASSERT_GE(before, 0);
    auto banner = backend->CreateBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
    auto ad = backend->CreateInterstitial("unit-i");
    banner->LoadAd(AdRequest::Builder().Build());
    ad->LoadAd(AdRequest::Builder().Build());
    banner->Show();
    Frames(1);
    // The click goes to the recording opener, so the link path is part of the round while no
    // browser is started.
    static_cast<HouseBanner&>(*banner).Click();
    ad->Show();
    Frames(1);
    static_cast<HouseInterstitial&>(*ad).Close();
    Frames(1);
    EXPECT_EQ(OpenSockets(), before);
}

TEST(NullAdsBackendTest, EveryLoadFailsWithOneMessageAndNothingTakesTheScreen) {
    platform::Log::SetEcho(false);
    // The engine takes ownership of the clock; this plain pointer is kept to step the time by hand
    // and is good only as long as the engine lives.
    auto* clock = new platform::ManualClock(1.0 / 60.0);
    platform::Engine engine{std::unique_ptr<platform::Clock>(clock)};
    AdsOptions options;
    options.kind = AdsBackendKind::Null;
    auto backend = AdsBackend::Open(engine, options);
    auto banner = backend->CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    auto ad = backend->CreateInterstitial("i");
    std::vector<std::string> events;
    // Both ads write into one list, so the comparison below also proves that neither adds anything
    // beyond its single failure, not even when shown.
    Record(*banner, events);
    Record(*ad, events);
    banner->LoadAd(AdRequest::Builder().Build());
    ad->LoadAd(AdRequest::Builder().Build());
    banner->Show();
    ad->Show();
    clock->Step();
    engine.Frame();
    const std::string failed = std::string("failed: ") + NullAdsBackend::kMessage;
    EXPECT_EQ(events, (std::vector<std::string>{failed, failed}));
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(ad->Showing());
    EXPECT_FLOAT_EQ(banner->HeightPoints(), 0.0f);
    // Not even a hidden object is made, so an app without ads has nothing of them in its scene.
    EXPECT_EQ(engine.Objects().size(), 0u);
}

// Over a result screen the interstitial is the one thing to press: any key, any pad button or a
// tap anywhere but on its link closes it, the screen's buttons wait beneath until it has gone,
// it carries the app's news of the moment, and it tells the app which messages have been seen.
TEST_F(HouseAdsTest, AnyKeyOrATapAnywhereClosesTheInterstitialAndTheScreenBeneathWaits) {
    std::vector<size_t> seen;
    options.house.firstMessage = 1;  // the first has been seen in an earlier run
    // Reports the index to go on from and not the one just shown: after the message at index 1 it
    // gives 2. An app that stores the number can hand it back as firstMessage in its next run.
    options.house.onMessageSeen = [&seen](size_t next) { seen.push_back(next); };
    // A function, so that the app can give its news as it stands when the ad is shown.
    options.house.headline = [] { return std::string("12,345 at HARD"); };
    backend = AdsBackend::Open(engine, options);
    platform::Object& screen = engine.CreateObject("ResultScreen");
    screen.AddComponent<platform::ui::Canvas>().SetSortOrder(10);
    platform::Object& retry = engine.CreateObject("Retry", &screen);
    auto& retryButton = retry.AddComponent<platform::ui::Button>();
    platform::ui::ButtonInput router{engine};
    // A press and a release at one point. Each is routed and then closed off by BeginFrame, so the
    // release arrives in an input frame of its own, as it would from a finger.
    const auto tap = [&](glm::vec2 at) {
        for (auto phase : {platform::PointerPhase::Down, platform::PointerPhase::Up}) {
            engine.GetInput().PushPointer({phase, platform::PointerSource::Touch, 1, at});
            router.Route();
            engine.GetInput().BeginFrame();
        }
    };
    // Loads, waits the one frame a load needs, and shows. The caller owns the ad and has to keep
    // it for as long as it should stay up.
    const auto shown = [&] {
        auto ad = backend->CreateInterstitial("unit-i");
        ad->LoadAd(AdRequest::Builder().Build());
        Frames(1);
        ad->Show();
        return ad;
    };

    auto ad = shown();
    auto& house = static_cast<HouseInterstitial&>(*ad);
    EXPECT_EQ(house.Message(), "second tip") << "the turn starts at the first message not seen";
    EXPECT_EQ(seen, (std::vector<size_t>{2}));
    EXPECT_EQ(house.Headline(), "12,345 at HARD");
    EXPECT_FALSE(retryButton.Interactable()) << "the screen beneath waits";
    tap({640.0f, 475.0f});  // the link button, at (0.5, 0.66) of 1280 x 720
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(ad->Showing()) << "the link is not a way out";
    // A point low on the left, away from the link, where there is no button to hit; the tap closes
    // the ad all the same.
    tap({100.0f, 650.0f});
    EXPECT_FALSE(ad->Showing());
    Frames(2);
    EXPECT_TRUE(retryButton.Interactable()) << "and comes back when the ad has gone";

    // Ordinary keys, one of them a letter, stand for any key. Each pass makes a new ad, since an
    // interstitial shows once per load.
    for (platform::Key key : {platform::Key::R, platform::Key::Return, platform::Key::Space}) {
        auto next = shown();
        ASSERT_TRUE(next->Showing());
        spectrail::testing::PressKeyNextFrame(engine, key);
        Frames(1);
        EXPECT_FALSE(next->Showing()) << static_cast<int>(key);
        Frames(1);
    }
    // One entry for each of the four ads shown. The number keeps counting past the two messages
    // there are and is brought back into the list only when a message is picked.
    EXPECT_EQ(seen, (std::vector<size_t>{2, 3, 4, 5}));
}

// A player on a touch screen reads the tips that speak of touch, a keyboard player those that
// name keys, decided at each showing (touch play switched on between two ads changes the next
// one), in one turn across both lists; a touch list that does not match the other is not used.
TEST_F(HouseAdsTest, TouchPlayersReadTheTouchTipsInTheSameTurn) {
    bool touch = true;
    // Both lists have three entries and belong together by position; a tip that suits both kinds
    // of player is written in both.
    options.house.messages = {"press the arrow keys", "a tip for all", "press Space"};
    options.house.touchMessages = {"hold a half of the screen", "a tip for all", "tap Combo"};
    options.house.touchPlay = [&touch] { return touch; };
    backend = AdsBackend::Open(engine, options);
    auto& house = static_cast<HouseAdsBackend&>(*backend);
    // The turn runs 0, 1, 2 and then 0 again, and each step picks its list by the flag of that
    // moment: touch list at 0 and 1, key list at 2 after the switch, touch list again at 0.
    EXPECT_EQ(house.NextMessage(), "hold a half of the screen");
    EXPECT_EQ(house.NextMessage(), "a tip for all");
    touch = false;
    EXPECT_EQ(house.NextMessage(), "press Space");
    touch = true;
    EXPECT_EQ(house.NextMessage(), "hold a half of the screen") << "the turn goes round once for both lists";

    // One entry against three: the positions no longer match, so the key list is used although
    // touch play is on.
    options.house.touchMessages = {"only one touch tip"};
    backend = AdsBackend::Open(engine, options);
    // Cast afresh, because the reference above belonged to the backend that has just been
    // replaced.
    EXPECT_EQ(static_cast<HouseAdsBackend&>(*backend).NextMessage(), "press the arrow keys");
}

// The banner stays on the bottom edge, its words inside the width, when the window turns under it;
// a host with a button of its own in the strip's corner gets a square of the strip's height kept
// free at each end.
TEST_F(HouseAdsTest, TheBannerFollowsATurnedWindowAndLeavesTheHostsCornerFree) {
    for (const bool clearEnds : {false, true}) {
        // The pass before this one left the window turned, so each starts again from the wide one.
        engine.GetInput().SetScreenSize({1280.0f, 720.0f});
        options.house.clearStripEnds = clearEnds;
        backend = AdsBackend::Open(engine, options);
        auto banner = backend->CreateBanner("unit-b", AdSize::Banner, AdPosition::Bottom);
        banner->LoadAd(AdRequest::Builder().Build());
        banner->Show();
        Frames(1);
        platform::Object* root = static_cast<HouseBanner&>(*banner).Root();
        ASSERT_NE(root, nullptr);
        platform::Transform* strip = root->GetTransform().Children().front();
        const platform::ui::Text* words = root->GetComponentInChildren<platform::ui::Text>();
        // A square of the strip's height, 50 points, at each of the two ends makes 100 points less
        // for the words.
        const float ends = clearEnds ? 100.0f : 0.0f;
        // The strip is placed by its middle, half of its 50 points above the bottom edge: 1 - 25 /
        // 720 is about 0.965.
        EXPECT_FLOAT_EQ(strip->localPosition.y, 1.0f - 25.0f / 720.0f);
        EXPECT_FLOAT_EQ(words->FitWidth(), 1280.0f - 24.0f - ends);

        // The shorter side always counts as 720 points, so the scale is 720 / 412 and the height
        // 915 * 720 / 412, about 1599. The strip keeps its 50 points, which are now a smaller
        // share of the height: its middle moves to about 0.984.
        engine.GetInput().SetScreenSize({412.0f, 915.0f});  // 720 x 1599 points
        Frames(1);
        const float height = 915.0f * 720.0f / 412.0f;
        EXPECT_NEAR(strip->localPosition.y, 1.0f - 25.0f / height, 1e-5f) << "on the new bottom edge";
        // The width for the words follows the window too: 696 points, or 596 with the ends kept
        // free.
        EXPECT_FLOAT_EQ(words->FitWidth(), 720.0f - 24.0f - ends);
        // The frame after Destroy lets the objects go before the next pass builds its own banner.
        banner->Destroy();
        Frames(1);
    }
}
