// Pop-up pools: how far a pool grows and what it drops, the previous pop-up vanishing at once,
// reuse in creation order, and the fly-in/hold/fly-back and grow/hold/shrink sequences.
// Runs on the headless host's tweens; the pooled texts use the default template.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/ui/Text.h"
#include "presentation/ComboPool.h"
#include "presentation/TextPool.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

constexpr float kTolerance = 1e-4f;

// The tests of growth, dropping, reuse and duration run over both kinds, since these rules are the
// same for the two pools.
enum class Kind { Text, Combo };

const char* Name(Kind kind) { return kind == Kind::Text ? "TextPool" : "ComboPool"; }

struct PopupPoolTest : spectrail::testing::HostFixture {
    // Each call makes a new pool object, so the second kind in a loop starts with an empty pool.
    PopupPool& Pool(Kind kind) {
        if (kind == Kind::Text) return Make<TextPool>("TextPool");
        return Make<ComboPool>("ComboPool");
    }
    // Rounds to the nearest frame, because a product just under a whole number would lose a frame
    // when cut: 1.45 s becomes 87 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    static std::string TextOf(const platform::Object& o) { return o.GetComponent<platform::ui::Text>()->GetText(); }
    static int Busy(const PopupPool& pool) {
        int busy = 0;
        // An active object counts as busy even at scale zero, so a hidden pop-up still holds its
        // place until its sequence ends.
        for (const platform::Object* o : pool.textPool) busy += o->ActiveSelf() ? 1 : 0;
        return busy;
    }
    // One axis stands for all three, as the pop-ups are scaled evenly.
    static float Scale(const platform::Object& o) { return o.GetTransform().localScale.x; }
};

}  // namespace

TEST_F(PopupPoolTest, SevenMessagesWithinAHoldShowSixEachHidingTheOneBefore) {
    for (Kind kind : {Kind::Text, Kind::Combo}) {
        SCOPED_TRACE(Name(kind));
        PopupPool& pool = Pool(kind);
        // The pool grows one past this number: with poolSize 5 it makes six objects, and the
        // seventh message is dropped while all six are busy.
        ASSERT_EQ(pool.poolSize, 5);
        for (int i = 1; i <= 6; ++i) {
            // Null on the first pass, when there is no earlier pop-up to hide.
            platform::Object* before = pool.lastText.Get();
            pool.Play(std::to_string(i));
            ASSERT_EQ(pool.textPool.size(), static_cast<size_t>(i));
            platform::Object* shown = pool.lastText.Get();
            ASSERT_EQ(shown, pool.textPool.back());
            EXPECT_EQ(TextOf(*shown), std::to_string(i));
            EXPECT_TRUE(shown->ActiveSelf());
            EXPECT_EQ(shown->Parent(), &pool.GetObject());
            if (before) {
                EXPECT_EQ(before->GetTransform().localScale, glm::vec3(0.0f));
                EXPECT_TRUE(before->ActiveSelf());  // hidden, yet busy until its own sequence ends
            }
            Seconds(0.2f);  // six messages in 1.0 s: none has finished when the seventh comes
        }
        platform::Object* sixth = pool.lastText.Get();
        pool.Play("7");
        EXPECT_EQ(pool.textPool.size(), 6u);
        // The seventh comes at 1.2 s and the first pop-up ends at 1.5 s, so no object is free. The
        // dropped message must leave both the last pop-up and its text alone.
        EXPECT_EQ(pool.lastText.Get(), sixth);
        EXPECT_EQ(TextOf(*sixth), "6");
        EXPECT_NE(Scale(*sixth), 0.0f);  // a dropped message hides nothing
        EXPECT_EQ(Busy(pool), 6);
    }
}

TEST_F(PopupPoolTest, AFreedObjectIsReusedInCreationOrderNotTheLatestFreed) {
    for (Kind kind : {Kind::Text, Kind::Combo}) {
        SCOPED_TRACE(Name(kind));
        PopupPool& pool = Pool(kind);
        pool.Play("a");
        Seconds(0.5f);
        pool.Play("b");
        Seconds(0.5f);
        pool.Play("c");
        Seconds(1.1f);  // "a" ended at 1.5 s and "b" at 2.0 s; "c" runs until 2.5 s
        ASSERT_EQ(pool.textPool.size(), 3u);
        ASSERT_EQ(Busy(pool), 1);
        pool.Play("d");
        EXPECT_EQ(pool.textPool.size(), 3u);
        // At 2.1 s the first two objects are free. The second was freed later, but the search goes
        // from the front, so "d" takes the object that showed "a".
        EXPECT_EQ(pool.lastText.Get(), pool.textPool[0]);
        EXPECT_EQ(TextOf(*pool.textPool[0]), "d");
        EXPECT_EQ(Scale(*pool.textPool[2]), 0.0f);  // "c" vanishes behind it
    }
}

TEST_F(PopupPoolTest, WithTheDefaultsAPopupIsBusyForOneAndAHalfSeconds) {
    for (Kind kind : {Kind::Text, Kind::Combo}) {
        SCOPED_TRACE(Name(kind));
        PopupPool& pool = Pool(kind);
        pool.Play("busy");
        platform::Object& shown = *pool.lastText.Get();
        // 87 frames, then 6 more to reach 93, put the end at frame 90 between the two checks with
        // three frames to spare on either side.
        Seconds(1.45f);
        EXPECT_TRUE(shown.ActiveSelf());
        Seconds(0.1f);
        EXPECT_FALSE(shown.ActiveSelf());
    }
}

TEST_F(PopupPoolTest, TextFliesInFromTheStartPointHoldsAndFliesBack) {
    auto& pool = Make<TextPool>("TextPool");
    ASSERT_EQ(pool.startPoint, glm::vec3(0.0f));
    const glm::vec3 home(0.0f, 2.2f, 4.0f);
    // Moved away from the origin so that a start point taken relative to the pool would differ
    // from the world origin expected below.
    pool.GetTransform().localPosition = home;
    pool.Play("New Record Score!");
    platform::Object& shown = *pool.lastText.Get();
    EXPECT_EQ(shown.GetTransform().WorldPosition(), glm::vec3(0.0f));  // the world origin, not the pool
    EXPECT_EQ(shown.GetTransform().localScale, glm::vec3(1.0f));
    Seconds(0.75f);  // in the hold
    const glm::vec3 held = shown.GetTransform().WorldPosition();
    EXPECT_NEAR(glm::length(held - home), 0.0f, kTolerance);
    Seconds(0.8f);
    EXPECT_FALSE(shown.ActiveSelf());
    // The object is left at the start point after the flight back, not at the pool's position.
    EXPECT_NEAR(glm::length(shown.GetTransform().WorldPosition()), 0.0f, kTolerance);
}

TEST_F(PopupPoolTest, ComboTextGrowsInPlaceAndShrinksBack) {
    auto& pool = Make<ComboPool>("ComboPool");
    // Both scales differ from 1 and from each other, so a text left at its natural size cannot
    // pass for the start or the peak.
    pool.startScale = 0.6f;
    pool.fxScale = 1.2f;
    pool.Play("x600");
    platform::Object& shown = *pool.lastText.Get();
    const glm::vec3 placed = shown.GetTransform().localPosition;
    EXPECT_FLOAT_EQ(Scale(shown), 0.6f);
    Seconds(0.75f);
    EXPECT_NEAR(Scale(shown), 1.2f, kTolerance);
    // This kind changes its size alone: the position it was given when played must still hold at
    // the peak.
    EXPECT_EQ(shown.GetTransform().localPosition, placed);
    Seconds(0.8f);
    EXPECT_FALSE(shown.ActiveSelf());
    // A sequence that runs to its end returns to the start scale. Zero is what a pop-up gets when
    // a newer one replaces it.
    EXPECT_NEAR(Scale(shown), 0.6f, kTolerance);
}
