// InputField: typing, backspace over multi-byte letters, repair of broken bytes, the length
// limit, and listeners told once per real change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/ui/InputField.h"

using platform::ui::InputField;

namespace {

// Each test drives one InputField on a headless engine and checks both the text it holds and the
// notifications it sent. The fixture's listener adds each text it is told to heard, so a missing
// or extra call shows up as a different list. The engine is handed ownership of clock, which stays
// here as a plain pointer just for stepping time and must not be deleted. Members are built in the
// order declared, so clock must come before engine and engine before field.
struct InputFieldTest : ::testing::Test {
    platform::ManualClock* clock = new platform::ManualClock(1.0 / 60.0);
    platform::Engine engine{std::unique_ptr<platform::Clock>(clock)};
    InputField& field = engine.CreateObject("search").AddComponent<InputField>();
    std::vector<std::string> heard;

    void SetUp() override {
        platform::Log::SetEcho(false);
        field.AddListener([this](const std::string& text) { heard.push_back(text); });
    }
};

}  // namespace

TEST_F(InputFieldTest, TypingAndBackspaceWorkOnWholeLetters) {
    field.Append("Bä");
    field.Append("t");
    field.Append("東");
    EXPECT_EQ(field.GetText(), "Bät東");
    field.Backspace();  // three bytes go at once
    EXPECT_EQ(field.GetText(), "Bät");
    field.Backspace();
    field.Backspace();  // two bytes
    EXPECT_EQ(field.GetText(), "B");
    field.Backspace();
    field.Backspace();  // nothing left: no change, no listener call
    EXPECT_EQ(field.GetText(), "");
    // Eight calls were made but seven texts are expected, since the last Backspace found the field
    // empty.
    const std::vector<std::string> expected = {"Bä", "Bät", "Bät東", "Bät", "Bä", "B", ""};
    EXPECT_EQ(heard, expected);
}

TEST_F(InputFieldTest, ListenersHearOnlyRealChanges) {
    field.SetText("beat");
    field.SetText("beat");
    field.Append("");
    EXPECT_EQ(heard, std::vector<std::string>{"beat"});
}

TEST_F(InputFieldTest, BrokenBytesAreRepairedAndLengthIsCapped) {
    field.SetText(
        "a\xff"
        "b");
    EXPECT_EQ(field.GetText(),
              "a\xEF\xBF\xBD"
              "b");
    field.SetMaxLength(3);
    field.SetText("äöüß");
    EXPECT_EQ(field.GetText(), "äöü");
    field.Append("x");
    EXPECT_EQ(field.GetText(), "äöü");
}

TEST_F(InputFieldTest, TakesTheFramesTypedTextOnlyWhileFocused) {
    // Plays the window backend: what was typed this frame reaches the input.
    std::string typed;
    bool backspace = false;
    // The hook holds the locals by reference, so whatever a test sets before frame() is what that
    // frame delivers. Clearing typed enters it once, while backspace stays down until it is reset.
    engine.AddHook(platform::Engine::Stage::Input, [&] {
        platform::Input& input = engine.GetInput();
        input.AddText(typed);
        input.SetKey(platform::Key::Backspace, backspace);
        typed.clear();
    });
    auto frame = [&] {
        clock->Step();
        engine.Frame();
    };
    typed = "ignored";
    frame();
    EXPECT_EQ(field.GetText(), "");
    field.SetFocused(true);
    typed = "Ünï";
    frame();
    typed = "код";
    frame();
    EXPECT_EQ(field.GetText(), "Ünïкод");
    backspace = true;
    frame();
    frame();  // held, not pressed again
    EXPECT_EQ(field.GetText(), "Ünïко");
    field.GetObject().SetActive(false);
    backspace = false;
    frame();
    // Nothing has taken the focus away by call, so it is the inactive object that keeps this x
    // out.
    typed = "x";
    frame();
    EXPECT_EQ(field.GetText(), "Ünïко");
}

// A fast typist puts several keys into one frame: each Backspace counts, in its place among the
// letters, and a held one repeats as the system repeats it.
TEST_F(InputFieldTest, EveryKeyOfAFrameCountsInTheOrderItCame) {
    std::function<void(platform::Input&)> events;
    engine.AddHook(platform::Engine::Stage::Input, [&] {
        if (events) events(engine.GetInput());
        events = nullptr;
    });
    auto frame = [&](std::function<void(platform::Input&)> e) {
        events = std::move(e);
        clock->Step();
        engine.Frame();
    };
    auto backspace = [](platform::Input& input) {
        input.SetKey(platform::Key::Backspace, true);
        input.SetKey(platform::Key::Backspace, false);
    };
    field.SetFocused(true);
    frame([](platform::Input& input) { input.AddText("search"); });
    frame([&](platform::Input& input) {
        for (int i = 0; i < 3; ++i) backspace(input);
    });
    EXPECT_EQ(field.GetText(), "sea");
    frame([&](platform::Input& input) {
        input.AddText("ab");
        backspace(input);
        input.AddText("cд");
        backspace(input);
        input.AddText("e");
    });
    EXPECT_EQ(field.GetText(), "seaace");
    frame([](platform::Input& input) {
        input.SetKey(platform::Key::Backspace, true);
        input.RepeatBackspace();
        input.RepeatBackspace();
    });
    EXPECT_EQ(field.GetText(), "sea");
    EXPECT_EQ(heard.back(), "sea");
}
