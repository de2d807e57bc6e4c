// The event bus: raising, subscription counting and the bus's life with its scene.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "support/EngineFixture.h"

using namespace spectrail;

namespace {

// Drives the event bus through its static raise calls and reads the results back from small
// behaviours that count what reaches them. Handlers are subscribed on the bus of the current
// scene, so each test creates its listener first, subscribes it, then raises. The tests cover when
// argument records are made, how repeated subscriptions add up, removal from inside a handler,
// replacement of the bus on a scene load, and who owns the beat samples.
struct Listener : platform::Behaviour {
    int hits = 0;
    int lastLane = -1;
    int starts = 0;
    void I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs& e) {
        ++hits;
        lastLane = e.noteIndex;
    }
    void I_OnGameStartEvent(GameEvents&, const GameEvents::EventArgs&) { ++starts; }
};

struct GameEventsTest : spectrail::testing::EngineFixture {};

}  // namespace

TEST_F(GameEventsTest, RaiseWithoutSubscribersMakesNoArgumentRecord) {
    GameEvents::HitNote(1);
    GameEvents::TrackChange(2);
    // Two raises nobody listens to leave the count at 0; the one heard raise below brings it to 1.
    EXPECT_EQ(GameEvents::I().ArgumentRecordsMade(), 0);
    auto& l = Make<Listener>();
    GameEvents::I().OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    GameEvents::HitNote(2);
    EXPECT_EQ(GameEvents::I().ArgumentRecordsMade(), 1);
    EXPECT_EQ(l.lastLane, 2);
}

TEST_F(GameEventsTest, TwiceSubscribedRunsTwiceAndOneUnsubscribeRemovesOne) {
    auto& l = Make<Listener>();
    auto& bus = GameEvents::I();
    bus.OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    bus.OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    GameEvents::HitNote(0);
    EXPECT_EQ(l.hits, 2);
    bus.OnHitNoteEvent.Unsubscribe<&Listener::I_OnHitNoteEvent>(&l);
    GameEvents::HitNote(0);
    // The single unsubscribe leaves one of the two subscriptions, so this raise adds one hit to
    // the earlier two.
    EXPECT_EQ(l.hits, 3);
    // A handler that is not subscribed: nothing happens.
    bus.OnGameStartEvent.Unsubscribe<&Listener::I_OnGameStartEvent>(&l);
    GameEvents::GameStart();
    EXPECT_EQ(l.starts, 0);
}

TEST_F(GameEventsTest, UnsubscribingDuringARaiseIsSafe) {
    struct SelfRemover : platform::Behaviour {
        int calls = 0;
        void I_OnNoteBeatEvent(GameEvents& bus, const GameEvents::EventArgs&) {
            ++calls;
            // Removes the running handler while its own raise is still in progress, so two raises
            // give one call per object.
            bus.OnNoteBeatEvent.Unsubscribe<&SelfRemover::I_OnNoteBeatEvent>(this);
        }
    };
    auto& a = Make<SelfRemover>();
    auto& b = Make<SelfRemover>();
    GameEvents::I().OnNoteBeatEvent.Subscribe<&SelfRemover::I_OnNoteBeatEvent>(&a);
    GameEvents::I().OnNoteBeatEvent.Subscribe<&SelfRemover::I_OnNoteBeatEvent>(&b);
    GameEvents::NoteBeat();
    GameEvents::NoteBeat();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(GameEvents::I().OnNoteBeatEvent.Empty());
}

TEST_F(GameEventsTest, SceneLoadGivesANewBusAndOldHandlersNeverRunAgain) {
    engine.RegisterScene(2, [](platform::Engine&) {});
    auto& l = Make<Listener>();
    engine.DontDestroyOnLoad(l.GetObject());  // kept, so we can ask it afterwards
    GameEvents* first = &GameEvents::I();
    first->OnGameStartEvent.Subscribe<&Listener::I_OnGameStartEvent>(&l);
    EXPECT_EQ(&GameEvents::I(), first);  // the same bus on every read within the scene
    engine.LoadScene(2);
    Frames(1);
    GameEvents& second = GameEvents::I();
    EXPECT_TRUE(second.OnGameStartEvent.Empty());
    GameEvents::GameStart();
    // The listener outlived the load, so a count of 0 shows that its subscription went with the
    // old bus, not that the object was gone.
    EXPECT_EQ(l.starts, 0);
}

TEST_F(GameEventsTest, BeatCarriesTheAnalysersOwnBuffer) {
    struct Keeper : platform::Behaviour {
        std::span<float> kept;
        void I_OnBeatEvent(GameEvents&, const GameEvents::BeatArgs& e) { kept = e.Samples; }
    };
    auto& k = Make<Keeper>();
    GameEvents::I().OnBeatEvent.Subscribe<&Keeper::I_OnBeatEvent>(&k);
    std::vector<float> buffer(64, 1.0f);
    GameEvents::Beat(buffer);
    buffer[3] = 7.0f;  // the next analysis step overwrites it
    // The kept span still views the caller's buffer, so the later write shows through; a handler
    // that needs the values of its own beat must copy them during the call.
    EXPECT_EQ(k.kept[3], 7.0f);
}
