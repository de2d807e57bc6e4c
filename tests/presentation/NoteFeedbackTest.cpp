// The answer to every judged note: a hit's tick and a miss's broken note each appear at once on
// the note's own lane, tell themselves apart by shape and motion (the tick rises, the halves of
// a broken note part and sink) and go when their moment is over; the counts and the order of
// the judgements; a long streak that a miss breaks says so, a short one does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/LevelGenerater.h"
#include "core/GameEvents.h"
#include "platform/engine/Object.h"
#include "platform/render/Look.h"
#include "platform/ui/Text.h"
#include "presentation/NoteFeedback.h"
#include "presentation/TextPool.h"
#include "scenes/GameLook.h"
#include "support/HostFixture.h"

using namespace spectrail;

namespace {

struct NoteFeedbackTest : spectrail::testing::HostFixture {
    NoteFeedbackTest() {
        generator = &Make<LevelGenerater>("LevelGenerater");
        generator->tuning.noteSpace = 2.0f;
        pool = &Make<TextPool>("StreakLost");
        pool->onPlay = [this](std::string_view text) { popups.emplace_back(text); };
        platform::Object& o = engine.CreateObject("NoteFeedback");
        o.SetActive(false);
        feedback = &o.AddComponent<NoteFeedback>();
        feedback->hitMarkPf = &GameLook::HitMark;
        feedback->missMarkPf = &GameLook::MissMark;
        feedback->streakLostPool = pool;
        feedback->streakLostMin = 10;
        o.SetActive(true);
        Frames(1);
    }
    // The marks of one kind in sight now, by their x.
    std::vector<platform::Object*> Shown(const char* name) {
        std::vector<platform::Object*> out;
        for (const auto& o : engine.Objects()) {
            if (o->Name() == name && o->ActiveInHierarchy()) out.push_back(o.get());
        }
        return out;
    }
    static float Alpha(platform::Object& mark) {
        for (platform::Transform* child : mark.GetTransform().Children()) {
            if (auto* text = child->GetObject().GetComponent<platform::ui::Text>()) return text->GetColor().a;
        }
        return -1.0f;
    }

    LevelGenerater* generator = nullptr;
    TextPool* pool = nullptr;
    NoteFeedback* feedback = nullptr;
    std::vector<std::string> popups;
};

}  // namespace

TEST_F(NoteFeedbackTest, AHitAndAMissEachShowAtOnceOnTheirLaneAndLookAndMoveApart) {
    GameEvents::HitNote(0);   // lane 0 lies at +noteSpace
    GameEvents::MissNote(2);  // lane 2 at -noteSpace
    ASSERT_EQ(Shown("HitMark").size(), 1u) << "shown in the frame of the judgement";
    ASSERT_EQ(Shown("MissMark").size(), 1u);
    platform::Object& hit = *Shown("HitMark")[0];
    platform::Object& miss = *Shown("MissMark")[0];
    EXPECT_FLOAT_EQ(hit.GetTransform().WorldPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(miss.GetTransform().WorldPosition().x, -2.0f);
    // Shapes, not colours: a tick alone for the hit; the note's two halves and a cross for the miss.
    ASSERT_EQ(hit.GetTransform().Children().size(), 1u);
    EXPECT_EQ(hit.GetTransform().Children()[0]->GetObject().GetComponent<platform::ui::Text>()->GetText(), "\u2714");
    platform::Object* left = nullptr;
    platform::Object* right = nullptr;
    for (platform::Transform* child : miss.GetTransform().Children()) {
        if (child->GetObject().Name() == "LeftHalf") left = &child->GetObject();
        if (child->GetObject().Name() == "RightHalf") right = &child->GetObject();
    }
    ASSERT_TRUE(left && right);
    EXPECT_NE(left->GetComponentInChildren<platform::render::Look>(), nullptr);
    const float gapBefore = right->GetTransform().WorldPosition().x - left->GetTransform().WorldPosition().x;
    const float tickBefore = hit.GetTransform().Children()[0]->WorldPosition().y;
    const float halfBefore = left->GetTransform().WorldPosition().y;

    Frames(15);  // a quarter of a second in
    EXPECT_GT(hit.GetTransform().Children()[0]->WorldPosition().y, tickBefore + 0.1f) << "the tick rises";
    EXPECT_LT(left->GetTransform().WorldPosition().y, halfBefore - 0.05f) << "the broken note sinks";
    EXPECT_GT(right->GetTransform().WorldPosition().x - left->GetTransform().WorldPosition().x, gapBefore + 0.1f)
        << "and comes apart";
    EXPECT_LT(Alpha(hit), 1.0f);
    EXPECT_GT(Alpha(hit), 0.0f);

    Frames(40);
    EXPECT_TRUE(Shown("HitMark").empty()) << "gone when their moment is over";
    EXPECT_TRUE(Shown("MissMark").empty());
    EXPECT_EQ(feedback->Hits(), 1);
    EXPECT_EQ(feedback->Misses(), 1);
}

TEST_F(NoteFeedbackTest, QuickNotesOnOneLaneEachGetAMarkOfTheirOwn) {
    for (int i = 0; i < 3; ++i) GameEvents::HitNote(1);
    EXPECT_EQ(Shown("HitMark").size(), 3u);
    // More than the ring holds: the oldest mark is taken again, never a mark too few on screen.
    for (int i = 0; i < 6; ++i) GameEvents::MissNote(1);
    EXPECT_EQ(Shown("MissMark").size(), 4u);
    const std::vector<NoteFeedback::Judged>& judged = feedback->Judgements();
    ASSERT_EQ(judged.size(), 9u);
    EXPECT_TRUE(judged[2].hit);
    EXPECT_FALSE(judged[3].hit);
    EXPECT_EQ(judged[8].lane, 1);
}

TEST_F(NoteFeedbackTest, OnlyALongStreakThatBreaksSaysSo) {
    const struct {
        int hits;
        bool told;
    } streaks[] = {{9, false}, {10, true}, {0, false}, {25, true}};
    for (const auto& s : streaks) {
        popups.clear();
        for (int i = 0; i < s.hits; ++i) GameEvents::HitNote(i % 3);
        GameEvents::MissNote(1);
        SCOPED_TRACE(s.hits);
        if (s.told) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0], s.hits == 10 ? "Streak lost: 10" : "Streak lost: 25");
        } else {
            EXPECT_TRUE(popups.empty());
        }
    }
}
