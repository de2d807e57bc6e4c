// The event bus: raising, subscription counting and the bus's life with its scene; the buses
// made on first use when no engine runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "library/MusicItemEvent.h"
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
    EXPECT_EQ(GameEvents::I()->ArgumentRecordsMade(), 0);
    auto& l = Make<Listener>();
    const EventConnection hits = GameEvents::I()->OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    GameEvents::HitNote(2);
    EXPECT_EQ(GameEvents::I()->ArgumentRecordsMade(), 1);
    EXPECT_EQ(l.lastLane, 2);
}

TEST_F(GameEventsTest, TwiceSubscribedRunsTwiceAndOneDisconnectRemovesOne) {
    auto& l = Make<Listener>();
    auto& bus = *GameEvents::I();
    EventConnection once = bus.OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    const EventConnection twice = bus.OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l);
    GameEvents::HitNote(0);
    EXPECT_EQ(l.hits, 2);
    once.Disconnect();
    GameEvents::HitNote(0);
    EXPECT_EQ(l.hits, 3);
    // A connection already ended, or one never made: nothing happens.
    once.Disconnect();
    EventConnection().Disconnect();
    GameEvents::HitNote(0);
    EXPECT_EQ(l.hits, 4);
    EXPECT_EQ(bus.OnHitNoteEvent.Count(), 1u);
}

TEST_F(GameEventsTest, AMovedConnectionKeepsItsSubscriptionAndAnOverwrittenOneEnds) {
    auto& l = Make<Listener>();
    auto& bus = *GameEvents::I();
    std::vector<EventConnection> held;
    for (int i = 0; i < 5; ++i) held.push_back(bus.OnHitNoteEvent.Subscribe<&Listener::I_OnHitNoteEvent>(&l));
    EventConnection moved = std::move(held[0]);
    held.clear();  // the four left, and the emptied one, go
    GameEvents::HitNote(0);
    EXPECT_EQ(l.hits, 1);
    EXPECT_TRUE(moved.Connected());
    moved = bus.OnGameStartEvent.Subscribe<&Listener::I_OnGameStartEvent>(&l);
    GameEvents::HitNote(0);
    GameEvents::GameStart();
    EXPECT_EQ(l.hits, 1);
    EXPECT_EQ(l.starts, 1);
    EXPECT_TRUE(bus.OnHitNoteEvent.Empty());
}

TEST_F(GameEventsTest, ASubscriberDestroyedBeforeTheRaiseIsNotCalled) {
    struct Counted : platform::Behaviour {
        int* calls = nullptr;
        std::vector<EventConnection> subscriptions;
        void I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs&) { ++*calls; }
    };
    int sceneCalls = 0;
    auto& inScene = Make<Counted>();
    inScene.calls = &sceneCalls;
    inScene.subscriptions.push_back(GameEvents::I()->OnHitNoteEvent.Subscribe<&Counted::I_OnHitNoteEvent>(&inScene));
    int plainCalls = 0;
    struct Plain {
        int* calls;
        EventConnection connection;
        void I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs&) { ++*calls; }
    };
    auto plain = std::make_unique<Plain>(Plain{&plainCalls, {}});
    plain->connection = GameEvents::I()->OnHitNoteEvent.Subscribe<&Plain::I_OnHitNoteEvent>(plain.get());
    GameEvents::HitNote(0);
    EXPECT_EQ(sceneCalls, 1);
    EXPECT_EQ(plainCalls, 1);

    engine.Destroy(inScene.GetObject());
    Frames(1);  // the object is gone now, not only marked
    plain.reset();
    GameEvents::HitNote(0);
    EXPECT_EQ(sceneCalls, 1);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_TRUE(GameEvents::I()->OnHitNoteEvent.Empty());
}

TEST_F(GameEventsTest, UnsubscribingDuringARaiseIsSafe) {
    struct SelfRemover : platform::Behaviour {
        int calls = 0;
        void I_OnNoteBeatEvent(GameEvents&, const GameEvents::EventArgs&) {
            ++calls;
            beats.Disconnect();
        }
        EventConnection beats;
    };
    auto& a = Make<SelfRemover>();
    auto& b = Make<SelfRemover>();
    a.beats = GameEvents::I()->OnNoteBeatEvent.Subscribe<&SelfRemover::I_OnNoteBeatEvent>(&a);
    b.beats = GameEvents::I()->OnNoteBeatEvent.Subscribe<&SelfRemover::I_OnNoteBeatEvent>(&b);
    GameEvents::NoteBeat();
    GameEvents::NoteBeat();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(GameEvents::I()->OnNoteBeatEvent.Empty());
}

// The kept listener outlives the bus it subscribed to: its connection must notice and let go.
TEST_F(GameEventsTest, SceneLoadGivesANewBusAndOldHandlersNeverRunAgain) {
    engine.RegisterScene(2, [](platform::Engine&) {});
    auto& l = Make<Listener>();
    engine.DontDestroyOnLoad(l.GetObject());  // kept, so we can ask it afterwards
    GameEvents* first = GameEvents::I();
    EventConnection kept = first->OnGameStartEvent.Subscribe<&Listener::I_OnGameStartEvent>(&l);
    EXPECT_TRUE(kept.Connected());
    EXPECT_EQ(GameEvents::I(), first);  // the same bus on every read within the scene
    engine.LoadScene(2);
    Frames(1);
    GameEvents& second = *GameEvents::I();
    EXPECT_TRUE(second.OnGameStartEvent.Empty());
    GameEvents::GameStart();
    EXPECT_EQ(l.starts, 0);
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();  // the old bus is gone: touching it would be a use after free
}

TEST_F(GameEventsTest, BeatCarriesTheAnalysersOwnBuffer) {
    struct Keeper : platform::Behaviour {
        std::span<float> kept;
        void I_OnBeatEvent(GameEvents&, const GameEvents::BeatArgs& e) { kept = e.Samples; }
    };
    auto& k = Make<Keeper>();
    const EventConnection beats = GameEvents::I()->OnBeatEvent.Subscribe<&Keeper::I_OnBeatEvent>(&k);
    std::vector<float> buffer(64, 1.0f);
    GameEvents::Beat(buffer);
    buffer[3] = 7.0f;  // the next analysis step overwrites it
    EXPECT_EQ(k.kept[3], 7.0f);
}

// Outside a running engine (a tool, a test between scenes) there is no bus to make: the
// accessors say so and a raise does nothing, where they dereferenced a missing engine before.
TEST(GameEventsWithoutEngineTest, NoBusIsMadeAndARaiseDoesNothing) {
    ASSERT_EQ(platform::Engine::Current(), nullptr);
    EXPECT_EQ(GameEvents::I(), nullptr);
    EXPECT_EQ(GameAssets::I(), nullptr);
    EXPECT_EQ(MusicItemEvent::I(), nullptr);
    GameEvents::HitNote(1);
    GameEvents::GameStart();
    MusicItemEvent::ClipLoaded(nullptr, "/a.mp3");
}
