// MenuWindowFixture: the windowed game on a virtual X screen of the test's own, with a data
// folder and a music folder of our menu test songs, opened past the splash into the menu and
// driven by real X mouse presses; the click track's record and the game's log read back as the
// player's steps leave them. Depends on VirtualDisplay; leaves out where each screen's buttons are.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/VirtualDisplay.h"

namespace spectrail::testing {

// Asks `done` every 100 ms until it answers true or `seconds` have gone; its last answer.
bool WaitUntil(double seconds, const std::function<bool()>& done);

class MenuWindowFixture : public ::testing::Test {
protected:
    // `name` names the test's folder in the temporary folder; `songs` are the menu fixtures
    // copied into its music folder.
    MenuWindowFixture(std::string name, std::vector<std::string> songs);
    void SetUp() override;
    void TearDown() override;

    // Starts the game on a screen of `width` x `height` pixels with `words` added to its command
    // line, moves its window to the screen's corner and clicks past the splash: the menu is in.
    void OpenMenu(int width = 1280, int height = 720, const std::vector<std::string>& words = {});
    // A click at a place of the window in pixels, as the mouse does it, and the half second the
    // game takes to answer it.
    void ClickAt(int x, int y);

    // The click track's record as the game last saved it; null while there is none.
    nlohmann::json Record() const;
    // A whole-number field of that record; -2 while there is no record.
    int64_t Field(const char* name) const;
    std::string Log() const;

    std::filesystem::path dir;
    std::unique_ptr<VirtualDisplay> screen;
    Child game;
    std::string window;

private:
    std::string name_;
    std::vector<std::string> songs_;
};

}  // namespace spectrail::testing
