// The difficulty picker: SetDiff clamps and hands the choice to GameSettings with exactly one
// button in its own colour; a single faded colour serves every other button; the picker of a
// later menu shows the choice made in an earlier one.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameSettings.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "shell/DifficulityUI.h"
#include "support/EngineFixture.h"

using namespace spectrail;
using platform::ui::Color;

namespace {

// Each test loads a scene whose builder makes a new picker with five coloured buttons, runs a
// frame, calls SetDiff and reads the button images' colours back. The builder refills picker and
// buttons on every load, so a test may use them only after LoadSceneNow. GameSettings is made once
// in the fixture's constructor, before any scene, and is where the tests read the choice itself.
constexpr int kMenu = 1;
// The index is both the button's place and the numeric value of its Diff, BABY 0 to EXPERT 4.
// Highlighted compares colours exactly, so these must differ from both faded colours, or a faded
// button would count as chosen.
const Color kOwn[] = {
    {0.2f, 0.9f, 0.4f, 1}, {0.3f, 0.8f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.95f, 0.5f, 0.2f, 1}, {0.9f, 0.2f, 0.3f, 1}};
const Color kFaded{0.3f, 0.3f, 0.3f, 1};
const Color kFadedLast{0.1f, 0.1f, 0.1f, 1};

struct DifficulityUITest : spectrail::testing::EngineFixture {
    DifficulityUITest() {
        Make<GameSettings>("GameSettings");
        engine.RegisterScene(kMenu, [this](platform::Engine&) { picker = &BuildPicker(); });
    }
    DifficulityUI& BuildPicker() {
        platform::Object& o = engine.CreateObject("DifficulityUI");
        // Kept inactive until the buttons and faded colours are filled in, so that the picker does
        // not become active with empty lists.
        o.SetActive(false);
        DifficulityUI& p = o.AddComponent<DifficulityUI>();
        // Without this a second load would append five more entries, and indices 0 to 4 would
        // still name the previous picker's buttons.
        buttons.clear();
        for (const Color& c : kOwn) {
            platform::Object& b = engine.CreateObject("DiffButton", &o);
            b.AddComponent<platform::ui::Image>().SetColor(c);
            p.btn.push_back(&b);
            buttons.push_back(&b);
        }
        // Read while the scene is being built, so a test that wants other faded colours sets fades
        // before it loads the menu.
        p.fadeBtnColor = fades;
        o.SetActive(true);
        return p;
    }
    Color ColorOf(size_t i) const { return buttons[i]->GetComponent<platform::ui::Image>()->GetColor(); }
    // The buttons that show their own colour.
    std::vector<size_t> Highlighted() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (ColorOf(i) == kOwn[i]) out.push_back(i);
        }
        return out;
    }

    std::vector<Color> fades{kFaded, kFaded, kFaded, kFaded, kFaded};
    DifficulityUI* picker = nullptr;
    std::vector<platform::Object*> buttons;
};

}  // namespace

TEST_F(DifficulityUITest, SetDiffClampsHandsTheChoiceOnAndHighlightsExactlyThatButton) {
    engine.LoadSceneNow(kMenu);
    Frames(1);
    EXPECT_EQ(Highlighted(), (std::vector<size_t>{2})) << "MEDIUM, the settings' own choice, at the start";
    struct Case {
        int index;
        GameSettings::Diff chosen;
    };
    // All cases run on one picker without a reload, so each also proves that the button chosen
    // before has faded again. 7 is clamped to 4 and gives EXPERT, -3 is clamped to 0 and gives
    // BABY.
    const Case cases[] = {{7, GameSettings::Diff::EXPERT}, {0, GameSettings::Diff::BABY},
                          {-3, GameSettings::Diff::BABY},  {3, GameSettings::Diff::HARD},
                          {4, GameSettings::Diff::EXPERT}, {1, GameSettings::Diff::EASY}};
    for (const Case& c : cases) {
        picker->SetDiff(c.index);
        EXPECT_EQ(GameSettings::Instance()->Difficulity, c.chosen) << c.index;
        EXPECT_EQ(Highlighted(), (std::vector<size_t>{static_cast<size_t>(c.chosen)})) << c.index;
        // Highlighted only shows that these buttons lost their own colour; this checks that they
        // took the faded one.
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (i != static_cast<size_t>(c.chosen)) {
                EXPECT_EQ(ColorOf(i), kFaded) << c.index << " button " << i;
            }
        }
    }
}

TEST_F(DifficulityUITest, AShortFadeListLendsItsLastColourToTheRemainingButtons) {
    struct Case {
        std::vector<Color> fades;
        std::vector<Color> unselectedExpected;  // buttons 0..3 with EXPERT chosen
    };
    // With two entries, button 0 takes the first and button 1 the second, then 2 and 3 reuse the
    // second.
    const Case cases[] = {
        {{kFadedLast}, {kFadedLast, kFadedLast, kFadedLast, kFadedLast}},
        {{kFaded, kFadedLast}, {kFaded, kFadedLast, kFadedLast, kFadedLast}},
    };
    for (const Case& c : cases) {
        fades = c.fades;
        engine.LoadSceneNow(kMenu);
        Frames(1);
        picker->SetDiff(7);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ColorOf(i), c.unselectedExpected[i]) << i;
        EXPECT_EQ(ColorOf(4), kOwn[4]);
    }
}

TEST_F(DifficulityUITest, AfterAReturnToTheMenuThePickerShowsTheEarlierChoice) {
    engine.LoadSceneNow(kMenu);
    Frames(1);
    picker->SetDiff(4);
    // An empty scene in between; BuildPicker passes no choice to the new picker, so what it shows
    // has to come from GameSettings.
    engine.RegisterScene(2, [](platform::Engine&) {});
    engine.LoadSceneNow(2);
    Frames(3);
    engine.LoadSceneNow(kMenu);
    Frames(1);
    EXPECT_EQ(Highlighted(), (std::vector<size_t>{4}));
    EXPECT_EQ(GameSettings::Instance()->Difficulity, GameSettings::Diff::EXPERT);
}
