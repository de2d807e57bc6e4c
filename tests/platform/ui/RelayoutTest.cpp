// A window that changes its shape under a screen in use: a centred panel keeps each part's
// distance in points from the middle (and its parts' parts theirs from their parents), also when
// it was hidden while the window turned, and comes back exactly on turning back; an arrangement
// runs once per change, and for an object hidden since it was built, as it shows.
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/ui/KeepCentred.h"
#include "platform/ui/Relayout.h"
#include "support/EngineFixture.h"

using platform::ui::KeepCentred;
using platform::ui::Relayout;

namespace {

struct RelayoutTest : spectrail::testing::EngineFixture {
    void SetUp() override { engine.GetInput().SetScreenSize({1280.0f, 720.0f}); }
    void Turn(float w, float h) {
        engine.GetInput().SetScreenSize({w, h});
        Frames(1);
    }
};

void ExpectAt(const platform::Object& o, glm::vec2 share) {
    EXPECT_NEAR(o.GetTransform().localPosition.x, share.x, 1e-5f) << o.Name();
    EXPECT_NEAR(o.GetTransform().localPosition.y, share.y, 1e-5f) << o.Name();
}

}  // namespace

TEST_F(RelayoutTest, ACentredPanelKeepsItsPointsFromTheMiddleThroughATurnWhileHidden) {
    platform::Object& panel = engine.CreateObject("Panel");
    platform::Object& answer = engine.CreateObject("Answer", &panel);
    answer.GetTransform().localPosition = {0.5f + 100.0f / 1280.0f, 0.5f - 60.0f / 720.0f, 0.0f};
    platform::Object& caption = engine.CreateObject("Caption", &answer);
    caption.GetTransform().localPosition = {20.0f / 1280.0f, 10.0f / 720.0f, 0.0f};
    platform::Object& box = engine.CreateObject("Box", &panel);
    box.GetTransform().localPosition = {0.5f, 0.5f, 0.0f};
    KeepCentred::Attach(engine, panel);
    Frames(1);
    ExpectAt(answer, {0.5f + 100.0f / 1280.0f, 0.5f - 60.0f / 720.0f});

    panel.SetActive(false);
    Turn(720.0f, 1280.0f);
    ExpectAt(answer, {0.5f + 100.0f / 1280.0f, 0.5f - 60.0f / 720.0f});  // hidden, nothing moves yet
    panel.SetActive(true);
    ExpectAt(answer, {0.5f + 100.0f / 720.0f, 0.5f - 60.0f / 1280.0f});
    ExpectAt(caption, {20.0f / 720.0f, 10.0f / 1280.0f});
    ExpectAt(box, {0.5f, 0.5f});

    Turn(1280.0f, 720.0f);
    ExpectAt(answer, {0.5f + 100.0f / 1280.0f, 0.5f - 60.0f / 720.0f});
    ExpectAt(caption, {20.0f / 1280.0f, 10.0f / 720.0f});
}

TEST_F(RelayoutTest, AnArrangementRunsOncePerChangeAndForAHiddenScreenAsItShows) {
    std::vector<glm::vec2> seen;
    auto& shown = Make<Relayout>("Shown");
    shown.arrange = [&seen](glm::vec2 screen) { seen.push_back(screen); };
    platform::Object& hidden = engine.CreateObject("Hidden");
    hidden.SetActive(false);
    auto& later = hidden.AddComponent<Relayout>();
    later.BuiltFor({1280.0f, 720.0f});
    int laterRuns = 0;
    later.arrange = [&laterRuns](glm::vec2) { ++laterRuns; };

    Frames(3);
    EXPECT_TRUE(seen.empty()) << "built for this window: nothing to do";
    Turn(412.0f, 915.0f);
    Frames(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], glm::vec2(412.0f, 915.0f));
    EXPECT_EQ(laterRuns, 0);
    hidden.SetActive(true);
    EXPECT_EQ(laterRuns, 1) << "shown after a turn it missed, arranged before its first frame";
    Frames(2);
    EXPECT_EQ(laterRuns, 1);
}
